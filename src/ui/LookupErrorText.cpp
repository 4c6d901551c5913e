/*
 * Builds a three-part message from a LookupError: a fixed headline chosen by its code, then the
 * path and the reason it carries.
 */
#include "LookupErrorText.h"

#include <QDir>

#include "lookup/LookupError.h"

namespace torvane::ui {
namespace {

QString Headline(LookupErrorCode code) {
    // Each listed code returns from inside the switch, so the general text after it is reached
    // only by a value that has no case here.
    switch (code) {
    case LookupErrorCode::DictionaryMissing: return QStringLiteral("找不到词典文件。");
    case LookupErrorCode::DictionaryUnreadable: return QStringLiteral("无法读取词典文件。");
    case LookupErrorCode::NotADictionary: return QStringLiteral("词典文件已损坏，或不是词典数据库。");
    case LookupErrorCode::NoMainTable: return QStringLiteral("词典文件中没有 main 表。");
    case LookupErrorCode::NoColumn: return QStringLiteral("词典文件的 main 表缺少 cn 或 en 列。");
    case LookupErrorCode::OffsetMismatch: return QStringLiteral("词典文件的编码偏移量与本程序不符。");
    case LookupErrorCode::QueryFailed: return QStringLiteral("查询词典时出错。");
    case LookupErrorCode::DictionaryWriteFailed: return QStringLiteral("无法写入词典文件。");
    case LookupErrorCode::PageDirectoryMissing: return QStringLiteral("找不到结果页所在的目录。");
    case LookupErrorCode::PageWriteFailed: return QStringLiteral("无法写入查询结果页。");
    }
    return QStringLiteral("查询失败。");
}

}  // namespace

QString LookupErrorText(const LookupError& error) {
    // Going through UTF-16 keeps Chinese file names intact whatever the system code page; on
    // Windows the slashes then become backslashes.
    const QString path = QDir::toNativeSeparators(QString::fromStdU16String(error.path().u16string()));
    // The three texts are filled in together, so a "%3" inside a path is not taken for a
    // placeholder.
    return QStringLiteral("%1\n\n文件：%2\n原因：%3")
        .arg(Headline(error.code()), path, QString::fromStdString(error.reason()));
}

}  // namespace torvane::ui
