/*
 * Holds the answer to one consent dialog, which changes at most once, from none to accepted or
 * declined, so a later press of either button returns false. The time shown keeps growing after
 * the answer, and steps that are negative or not finite are ignored.
 */
#include "DesktopConsentDialog.h"

#include <cmath>

namespace bs {

DesktopConsentDialog::DesktopConsentDialog(std::string type, std::string text, std::string privacyUrl,
                                           std::string eulaUrl, std::string tosUrl)
    : type_(std::move(type)),
      text_(std::move(text)),
      privacyUrl_(std::move(privacyUrl)),
      eulaUrl_(std::move(eulaUrl)),
      tosUrl_(std::move(tosUrl)) {}

bool DesktopConsentDialog::accept() {
    if (answer_ != Answer::None) return false;
    answer_ = Answer::Accepted;
    return true;
}

bool DesktopConsentDialog::decline() {
    if (answer_ != Answer::None || !canDecline()) return false;
    answer_ = Answer::Declined;
    return true;
}

void DesktopConsentDialog::advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) shownFor_ += seconds;
}

}  // namespace bs
