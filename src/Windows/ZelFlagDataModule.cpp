/*
 * Draws and caches language flag pictures from the "/lang" resource bundle, falling back to the
 * language's letters in a frame. It hands them out as pixmaps, icons, image-list indexes and
 * checkable menu actions. ZelLoadLanguageResources must register Lang.rcc before any flag can come
 * from the bundle; it records whether that failed in a shared flag that ResourcesMissing reports.
 * The module constructed last is the one ZelFlagDataModule returns. Picture is the one drawing
 * path: Flag, SmallFlag, the small image indexes and the menu actions all go through it and its
 * cache.
 */
#include "ZelFlagDataModule.h"

#include "ZelUtils.h"

#include "ZelBaseDataModule.h"
#include "ZelQtText.h"

#include <QAction>
#include <QApplication>
#include <QResource>

#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <cerrno>
#include <cstring>

namespace {

// Written by ZelLoadLanguageResources and read by ResourcesMissing; a function-local static, so it
// can be set before any module object exists.
bool& Missing() {
    static bool missing = false;
    return missing;
}

// Each constructor overwrites this, so the most recently constructed module is the one
// ZelFlagDataModule returns.
TZelFlagDataModule*& Current() {
    static TZelFlagDataModule* current = nullptr;
    return current;
}

// The name of a language's flag ("IT" for Italian).
QString FlagName(uint16_t language) {
    try {
        return QString::fromStdString(GetLangAbbrev2(language));
    } catch (const std::exception&) {
        // When the language has no two-letter name, its number in hexadecimal stands in, e.g. 0x10
        // gives "10".
        return QString::number(language, 16);
    }
}

// The resource of a flag: with a sub-language, the three-letter name first; then the first
// two letters; "_S" after the name for a small one. Empty when there is none.
QString FlagResource(uint16_t language, bool small) {
    QStringList names;
    // Bits above the low ten hold the sub-language; only then is the three-letter name tried
    // first, and a failure there is ignored so the two-letter name is still tried.
    if (language >> 10) {
        try {
            names << QString::fromStdString(GetLangAbbrev3(language));
        } catch (const std::exception&) {
        }
    }
    // The low ten bits are the primary language, so every sub-language falls back to the same
    // two-letter flag.
    names << FlagName(language & 0x3FF);
    for (const QString& name : names)
        for (const char* extension : {".svg", ".png"}) {
            // For a small flag named "IT" this tries ":/lang/flags/IT_S.svg", then
            // ":/lang/flags/IT_S.png"; SVG wins over PNG for each name.
            QString path = ":/lang/flags/" + name + (small ? "_S" : "") + extension;
            if (QFile::exists(path))
                return path;
        }
    return {};
}

} // namespace

TZelFlagDataModule* ZelFlagDataModule() {
    return Current();
}

TZelFlagDataModule::TZelFlagDataModule(QObject* parent) : QObject(parent) {
    setObjectName("FlagDataModule");
    Current() = this;
}

bool TZelFlagDataModule::ResourcesMissing() {
    return Missing();
}

QString ZelLoadLanguageResources(const QString& folder) {
    QString path = folder + "/Lang.rcc";
    if (QResource::registerResource(path, "/lang")) {
        Missing() = false;
        return {};
    }
    Missing() = true;
    QString reason = QFile::exists(path)
                         ? QCoreApplication::translate("TZelFlagDataModule", "The file is damaged")
                         : QString::fromLocal8Bit(std::strerror(ENOENT));
    return QString("%1 (%2).").arg(reason, "Lang.rcc");
}

QPixmap TZelFlagDataModule::Picture(uint16_t language, bool small) {
    // The cache key drops the sub-language bits, so the first picture drawn for a primary language
    // and size is reused for all its sub-languages.
    auto key = std::make_pair(uint16_t(language & 0x3FF), small);
    auto found = Cache.find(key);
    if (found != Cache.end())
        return found->second;
    // Small flags are 16 by 11 pixels and large ones 32 by 22; every picture is painted at exactly
    // this size.
    QSize size = small ? QSize(16, 11) : QSize(32, 22);
    QPixmap picture(size);
    QString path = FlagResource(language, small);
    if (path.isEmpty() && small)
        path = FlagResource(language, false); // the large picture, scaled
    if (!path.isEmpty()) {
        // Cleared to transparent first because a new QPixmap holds undefined contents.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QIcon(path).paint(&painter, picture.rect());
    } else {
        // A language without a picture: its two letters in a frame.
        picture.fill(QApplication::palette().color(QPalette::Base));
        QPainter painter(&picture);
        painter.setPen(QApplication::palette().color(QPalette::Text));
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        QFont font = painter.font();
        // The text is 14 pixels high on a large picture (22 − 8) and 8 on a small one (11 − 3).
        font.setPixelSize(size.height() - (small ? 3 : 8));
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, FlagName(key.first));
    }
    // The fallback picture is cached too, so the resource lookups run at most once per key.
    Cache[key] = picture;
    return picture;
}

QPixmap TZelFlagDataModule::Flag(uint16_t language) {
    return Picture(language, false);
}

int TZelFlagDataModule::GetFlagIndex(uint16_t language) {
    auto found = FlagIndexes.find(language);
    if (found != FlagIndexes.end())
        return found->second;
    // Indexes are handed out from 0 in first-request order, so a language keeps its index for the
    // module's life; no picture is stored here.
    int index = int(FlagIndexes.size());
    FlagIndexes[language] = index;
    return index;
}

int TZelFlagDataModule::GetSmallFlagIndex(uint16_t language) {
    auto found = SmallFlagIndexes.find(language);
    if (found != SmallFlagIndexes.end())
        return found->second;
    // Small indexes start at ZelFirstSmallFlagImage, e.g. the third distinct language gets
    // ZelFirstSmallFlagImage + 2.
    int index = ZelFirstSmallFlagImage + int(SmallFlagIndexes.size());
    SmallFlagIndexes[language] = index;
    // The picture is put into the shared image list only when the index is first assigned; without
    // a base data module only the index is recorded.
    if (TZelBaseAppDataModule* module = ZelDataModule())
        module->NormalImages().Replace(index, SmallFlag(language));
    return index;
}

QIcon TZelFlagDataModule::SmallFlag(uint16_t language) {
    return QIcon(Picture(language, true));
}

QAction* TZelFlagDataModule::CreateFlagItem(QObject* owner, uint16_t language) {
    QString name;
    try {
        // The native name comes in the system encoding; when it throws, the flag's letters are the
        // caption.
        name = ZelQStringFromSystem(GetNativeLangName(language));
    } catch (const std::exception&) {
        name = FlagName(language);
    }
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    auto* item = new QAction(SmallFlag(language), name, owner);
    item->setCheckable(true);
    // The language number stored as action data is what CheckFlagItem compares against.
    item->setData(int(language));
    return item;
}

void TZelFlagDataModule::CheckFlagItem(QMenu& menu, uint16_t language) {
    // Only actions that carry data (the flag items) are touched: the one whose data equals the
    // language is checked and every other is unchecked.
    for (QAction* item : menu.actions())
        if (item->data().isValid())
            item->setChecked(item->data().toInt() == int(language));
}
