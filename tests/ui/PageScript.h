#pragma once

#include <memory>
#include <optional>

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QtTest>

namespace torvane::testing {

// A value of the page, computed in a world of our own (the page's own script may be off);
// an invalid QVariant when no answer came within timeoutMs.
inline QVariant EvaluateInPage(QWebEnginePage* page, const QString& script, int timeoutMs) {
    auto value = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [value](const QVariant& v) { *value = v; });
    if (!QTest::qWaitFor([&value] { return value->has_value(); }, timeoutMs))
        return QVariant();
    return value->value_or(QVariant());
}

}  // namespace torvane::testing
