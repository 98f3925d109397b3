#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class Dropdown;
class Text;
}

// Put on a text label: swaps the label's bracketed keys ("[play]") for their translations once the
// localization table is loaded, changes the case as asked, and then removes itself. With
// `DropdownOptions` it does the same to a drop-down list: every option, then the caption.
class LocalizeUIText : public bs::Component {
public:
    enum class Register { none = 0, upper = 1, lower = 2, title = 3 };

    bs::Ref<bs::Text> text;
    bs::Ref<bs::Dropdown> dropdown;
    // "register" in content files.
    Register register_ = Register::none;
    bool DropdownOptions = false;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    // The text in the case `reg` asks for.
    static std::string Format(const std::string& source, Register reg);

private:
    bool TryTranslate();
    void Translate();
};

template <>
struct bs::EnumNames<LocalizeUIText::Register> {
    static constexpr bs::EnumName list[] = {{"none", 0}, {"upper", 1}, {"lower", 2}, {"title", 3}};
};
