/*
 * Writes the build's version string into a text widget each time the page is enabled.
 */
#include "services/parents/about_page.hpp"

#include <string>

#include "engine/ui/widgets.hpp"

const char* AboutPage::Version() { return ZB_VERSION; }

void AboutPage::OnEnable() {
    if (auto* t = versionText.Get()) t->text = std::string("Zumbalo, versión ") + Version();
}
