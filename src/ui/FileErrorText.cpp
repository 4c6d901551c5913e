/*
 * Builds a three-part message from a FileError: a fixed headline chosen by its code, then the path
 * and the reason it carries.
 */
#include "FileErrorText.h"

#include <QDir>

#include "lookup/FileError.h"

namespace torvane::ui {
namespace {

QString Headline(FileErrorCode code) {
    // With no default case, a compiler can warn when a new code has no headline; a value outside
    // the list gets the general text after the switch.
    switch (code) {
    case FileErrorCode::DictionaryMissing: return QStringLiteral("找不到词典文件。");
    case FileErrorCode::DictionaryUnreadable: return QStringLiteral("无法读取词典文件。");
    case FileErrorCode::NotADictionary: return QStringLiteral("词典文件已损坏，或不是词典数据库。");
    case FileErrorCode::NoMainTable: return QStringLiteral("词典文件中没有 main 表。");
    case FileErrorCode::NoColumn: return QStringLiteral("词典文件的 main 表缺少 cn 或 en 列。");
    case FileErrorCode::OffsetMismatch: return QStringLiteral("词典文件的编码偏移量与本程序不符。");
    case FileErrorCode::QueryFailed: return QStringLiteral("查询词典时出错。");
    case FileErrorCode::DictionaryWriteFailed: return QStringLiteral("无法写入词典文件。");
    case FileErrorCode::PageDirectoryMissing: return QStringLiteral("找不到结果页所在的目录。");
    case FileErrorCode::PageWriteFailed: return QStringLiteral("无法写入查询结果页。");
    }
    return QStringLiteral("查询失败。");
}

}  // namespace

QString FileErrorText(const FileError& error) {
    const QString path = QDir::toNativeSeparators(QString::fromStdU16String(error.path().u16string()));
    // One arg call fills all three places in a single pass, so a path or reason that itself
    // contains "%2" is shown unchanged.
    return QStringLiteral("%1\n\n文件：%2\n原因：%3")
        .arg(Headline(error.code()), path, QString::fromStdString(error.reason()));
}

}  // namespace torvane::ui
