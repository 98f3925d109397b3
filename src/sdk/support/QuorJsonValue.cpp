/*
 * Implements a JSON value as a variant, with tables held on the heap through TableBox because the
 * variant cannot hold the incomplete table type directly. Constructors put their argument into
 * data_, and kind() is just the variant's index, so the alternatives there must stay in the same
 * order as the Kind enumerators. Reading, comparing and text conversion switch on that kind and
 * then use the matching typed view.
 */
#include "sdk/support/QuorJsonValue.h"

#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"
#include "sdk/support/QuorNumberText.h"

namespace QuorUtils {

QuorJsonValue::TableBox::TableBox() : table(std::make_unique<QuorJsonTable>()) {}
QuorJsonValue::TableBox::TableBox(QuorJsonTable value)
    : table(std::make_unique<QuorJsonTable>(std::move(value))) {}
// The source holds no table after it was moved from; the copy then gets an empty table instead of
// reading through null.
QuorJsonValue::TableBox::TableBox(const TableBox& other)
    : table(std::make_unique<QuorJsonTable>(other.table ? *other.table : QuorJsonTable())) {}
QuorJsonValue::TableBox::TableBox(TableBox&& other) noexcept = default;
QuorJsonValue::TableBox& QuorJsonValue::TableBox::operator=(const TableBox& other) {
    // The new table is complete before the old one is released, so a failed allocation leaves the
    // old content in place.
    if (this != &other) table = std::make_unique<QuorJsonTable>(other.table ? *other.table : QuorJsonTable());
    return *this;
}
QuorJsonValue::TableBox& QuorJsonValue::TableBox::operator=(TableBox&& other) noexcept = default;
QuorJsonValue::TableBox::~TableBox() = default;

QuorJsonValue::QuorJsonValue() noexcept = default;
QuorJsonValue::QuorJsonValue(std::nullptr_t) noexcept {}
QuorJsonValue::QuorJsonValue(bool value) noexcept : data_(value) {}
QuorJsonValue::QuorJsonValue(std::string value) noexcept : data_(std::move(value)) {}
QuorJsonValue::QuorJsonValue(std::string_view value) : data_(std::string(value)) {}
QuorJsonValue::QuorJsonValue(const char* value) {
    // data_ starts as the null alternative, so a null pointer needs no assignment; building a
    // std::string from it would be undefined.
    if (value != nullptr) data_ = std::string(value);
}
QuorJsonValue::QuorJsonValue(QuorJsonList value) noexcept : data_(std::move(value)) {}
QuorJsonValue::QuorJsonValue(QuorJsonTable value) : data_(TableBox(std::move(value))) {}

QuorJsonValue::QuorJsonValue(const QuorJsonValue& other) = default;
QuorJsonValue::QuorJsonValue(QuorJsonValue&& other) noexcept = default;
QuorJsonValue& QuorJsonValue::operator=(const QuorJsonValue& other) = default;
QuorJsonValue& QuorJsonValue::operator=(QuorJsonValue&& other) noexcept = default;
QuorJsonValue::~QuorJsonValue() = default;

const QuorJsonTable* QuorJsonValue::table() const noexcept {
    const TableBox* box = std::get_if<TableBox>(&data_);
    return box ? box->table.get() : nullptr;
}

QuorJsonTable* QuorJsonValue::table() noexcept {
    TableBox* box = std::get_if<TableBox>(&data_);
    return box ? box->table.get() : nullptr;
}

const QuorJsonValue* QuorJsonValue::find(std::string_view key) const noexcept {
    const QuorJsonTable* t = table();
    return t ? t->find(key) : nullptr;
}

std::string QuorJsonValue::text() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Boolean:
            // Capitalised, unlike the literals true and false of JSON itself.
            return *boolean() ? "True" : "False";
        case Kind::Number:
            return QuorNumberText::general(*number());
        case Kind::String:
            return *string();
        case Kind::List:
        case Kind::Table:
            // A value that cannot be encoded gives empty text, the same result as null.
            return QuorJSON::JsonEncode(*this).value_or(std::string());
    }
    return {};
}

bool QuorJsonValue::operator==(const QuorJsonValue& other) const {
    // Equal kinds guarantee that both typed views below are non-null. It also means the number 1
    // never equals the string "1".
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::Null:
            return true;
        case Kind::Boolean:
            return *boolean() == *other.boolean();
        case Kind::Number:
            // Plain double comparison: NaN differs from itself, and 0.0 equals -0.0.
            return *number() == *other.number();
        case Kind::String:
            return *string() == *other.string();
        case Kind::List:
            return *list() == *other.list();
        case Kind::Table:
            return *table() == *other.table();
    }
    return false;
}

}  // namespace QuorUtils
