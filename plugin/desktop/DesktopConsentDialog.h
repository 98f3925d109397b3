#pragma once

#include <string>

namespace bs {

// A consent dialog the plugin asks the host to show. "base" is the privacy policy and terms that the
// player accepts to play (it has only an accept button); "register" asks to use the player's data and
// can be accepted or declined. The host draws it and calls accept() or decline(); the plugin reads the
// answer on its next step.
class DesktopConsentDialog {
public:
    enum class Answer { None, Accepted, Declined };

    DesktopConsentDialog(std::string type, std::string text, std::string privacyUrl, std::string eulaUrl,
                         std::string tosUrl);

    const std::string& type() const { return type_; }
    const std::string& text() const { return text_; }
    const std::string& privacyUrl() const { return privacyUrl_; }
    const std::string& eulaUrl() const { return eulaUrl_; }
    const std::string& tosUrl() const { return tosUrl_; }
    bool canDecline() const { return type_ == "register"; }

    // False once answered, and decline() is false for a dialog that cannot be declined.
    bool accept();
    bool decline();
    Answer answer() const { return answer_; }

    // Seconds the dialog has been up (the plugin's clock).
    double shownFor() const { return shownFor_; }
    void advance(double seconds);

private:
    std::string type_;
    std::string text_;
    std::string privacyUrl_;
    std::string eulaUrl_;
    std::string tosUrl_;
    Answer answer_ = Answer::None;
    double shownFor_ = 0;
};

}  // namespace bs
