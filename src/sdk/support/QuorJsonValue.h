#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace QuorUtils {

class QuorJsonTable;
class QuorJsonValue;

using QuorJsonList = std::vector<QuorJsonValue>;

// One decoded JSON value: null, boolean, number (always a double), string (UTF-8), ordered list or
// key-value table. Values own their children; copies are deep.
class QuorJsonValue {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, List, Table };

    QuorJsonValue() noexcept;
    QuorJsonValue(std::nullptr_t) noexcept;
    QuorJsonValue(bool value) noexcept;
    // Every integer and floating type becomes a double, as the writer would convert it anyway; character
    // types are left out so that a char never turns into a number by accident.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
             !std::is_same_v<T, char32_t>) QuorJsonValue(T value)
    noexcept : data_(static_cast<double>(value)) {}
    QuorJsonValue(std::string value) noexcept;
    QuorJsonValue(std::string_view value);
    // A null pointer gives the null value.
    QuorJsonValue(const char* value);
    QuorJsonValue(QuorJsonList value) noexcept;
    QuorJsonValue(QuorJsonTable value);

    QuorJsonValue(const QuorJsonValue& other);
    QuorJsonValue(QuorJsonValue&& other) noexcept;
    QuorJsonValue& operator=(const QuorJsonValue& other);
    QuorJsonValue& operator=(QuorJsonValue&& other) noexcept;
    ~QuorJsonValue();

    Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
    bool isNull() const noexcept { return kind() == Kind::Null; }
    bool isBoolean() const noexcept { return kind() == Kind::Boolean; }
    bool isNumber() const noexcept { return kind() == Kind::Number; }
    bool isString() const noexcept { return kind() == Kind::String; }
    bool isList() const noexcept { return kind() == Kind::List; }
    bool isTable() const noexcept { return kind() == Kind::Table; }

    // Typed views: null when the value is of another kind.
    const bool* boolean() const noexcept { return std::get_if<bool>(&data_); }
    const double* number() const noexcept { return std::get_if<double>(&data_); }
    const std::string* string() const noexcept { return std::get_if<std::string>(&data_); }
    const QuorJsonList* list() const noexcept { return std::get_if<QuorJsonList>(&data_); }
    QuorJsonList* list() noexcept { return std::get_if<QuorJsonList>(&data_); }
    const QuorJsonTable* table() const noexcept;
    QuorJsonTable* table() noexcept;

    // Member of a table; null when this is not a table or has no such key.
    const QuorJsonValue* find(std::string_view key) const noexcept;

    // The value's own text: a string as it is, a number in the general format ("60", "0.95", "1E+20"),
    // a boolean as "True" or "False", null as the empty text, a list or table as its JSON text.
    std::string text() const;

    // Tables compare by content, whatever their member order.
    bool operator==(const QuorJsonValue& other) const;

private:
    // Keeps the table behind a pointer so that this header needs no complete table type.
    struct TableBox {
        std::unique_ptr<QuorJsonTable> table;
        TableBox();
        explicit TableBox(QuorJsonTable value);
        TableBox(const TableBox& other);
        TableBox(TableBox&& other) noexcept;
        TableBox& operator=(const TableBox& other);
        TableBox& operator=(TableBox&& other) noexcept;
        ~TableBox();
    };

    std::variant<std::monostate, bool, double, std::string, QuorJsonList, TableBox> data_;
};

}  // namespace QuorUtils
