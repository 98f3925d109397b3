/*
 * Translates a label or a drop-down once and then destroys itself. awake finds the target and
 * start translates if the table is ready; otherwise update keeps trying through TryTranslate.
 * Strings pass through Localize before Format, because a change of case first would alter the keys
 * and the lookup would miss them.
 */
#include "services/LocalizeUIText.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "services/Localizator.h"
#include "services/TextCase.h"

void LocalizeUIText::fields(bs::FieldVisitor& v) {
    v.field("text", text);
    v.field("dropdown", dropdown);
    v.field("register", register_);
    v.field("DropdownOptions", DropdownOptions);
}

void LocalizeUIText::awake() {
    if (DropdownOptions) {
        // A target assigned through the fields is kept; the component lookup is only the fallback.
        if (!dropdown) dropdown = getComponent<bs::Dropdown>();
    } else if (!text) {
        text = getComponent<bs::Text>();
        // Untranslated keys never show: the label appears once it carries its translation.
        if (text) text->setEnabled(false);
    }
    if (!text && !dropdown) bs::destroy(*this);
}

void LocalizeUIText::start() {
    if (Localizator::IsInited) Translate();
}

void LocalizeUIText::update() {
    TryTranslate();
}

bool LocalizeUIText::TryTranslate() {
    if (!text && !dropdown) {
        bs::destroy(*this);
        return false;
    }
    if (!Localizator::IsInited) {
        if (!bs::Application::isEditor()) return false;
        // In the editor the first label to update loads the table itself; elsewhere labels wait
        // until Init has been called.
        Localizator::Init();
    }
    Translate();
    return true;
}

void LocalizeUIText::Translate() {
    if (text) {
        text->text = Format(Localizator::Localize(text->text), register_);
        text->setEnabled(true);
    }
    if (bs::Dropdown* d = dropdown.get()) {
        // Options are rewritten in place; the caption has a string of its own and needs its own
        // translation.
        for (std::string& option : d->options) option = Format(Localizator::Localize(option), register_);
        if (bs::Text* caption = d->captionText.get())
            caption->text = Format(Localizator::Localize(caption->text), register_);
    }
    bs::destroy(*this);
}

std::string LocalizeUIText::Format(const std::string& source, Register reg) {
    switch (reg) {
        case Register::none:
            return source;
        case Register::upper:
            return TextCase::upper(source);
        case Register::lower:
            return TextCase::lower(source);
        case Register::title:
            return TextCase::title(source);
    }
    // Reached only by a value outside the four enumerators, which leaves the text unchanged.
    return source;
}
