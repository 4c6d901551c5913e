/*
 * Turns four host macros, string literals fixed at compile time, into one WebHosts value.
 */
#include "WebHosts.h"

#include "UiSettings.h"

namespace torvane::ui {

WebHosts WebHosts::FromBuild() {
    return {QStringLiteral(TORVANE_WELCOME_HOST), QStringLiteral(TORVANE_CIBA_HOST), QStringLiteral(TORVANE_GOOGLE_HOST),
            QStringLiteral(TORVANE_BAIDU_HOST)};
}

}  // namespace torvane::ui
