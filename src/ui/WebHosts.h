#pragma once

#include <QString>

namespace torvane::ui {

// Scheme and host (no trailing slash) of the four online addresses.
struct WebHosts {
    QString welcome;
    QString ciba;
    QString google;
    QString baidu;

    // The hosts of the build settings.
    static WebHosts FromBuild();
};

}  // namespace torvane::ui
