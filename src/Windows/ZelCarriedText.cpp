#include "ZelCarriedText.h"

#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelRuntimeFolder.h"

#include <QCoreApplication>

namespace {

const char* const Variable = "NORVEL_CARRIED_TEXT";
// A text larger than this was not typed: it is not carried whole, nor read.
constexpr uint64_t MaxCarried = uint64_t(64) << 20;

// "file" or "text", a line; the caret, a line; then the file name or the text.
std::string Encode(const TZelCarriedText& carried) {
    bool file = !carried.FileName.isEmpty();
    return std::string(file ? "file" : "text") + "\n" + std::to_string(carried.Caret) + "\n" +
           (file ? carried.FileName : carried.Text).toStdString();
}

std::optional<TZelCarriedText> Decode(const std::string& bytes) {
    size_t kindEnd = bytes.find('\n');
    size_t caretEnd = kindEnd == std::string::npos ? kindEnd : bytes.find('\n', kindEnd + 1);
    if (caretEnd == std::string::npos)
        return std::nullopt;
    std::string kind = bytes.substr(0, kindEnd);
    bool ok = false;
    int caret =
        QString::fromStdString(bytes.substr(kindEnd + 1, caretEnd - kindEnd - 1)).toInt(&ok);
    QString payload =
        QString::fromUtf8(bytes.data() + caretEnd + 1, qsizetype(bytes.size() - caretEnd - 1));
    if (!ok || caret < 0 || (kind != "file" && kind != "text"))
        return std::nullopt;
    TZelCarriedText carried;
    (kind == "file" ? carried.FileName : carried.Text) = payload;
    carried.Caret = caret;
    return carried;
}

std::string CarriedTextPrefix() {
    return ZelUserRuntimeFolder() + "/carried-text-";
}

// Only a file that this program left in the private folder is read and removed.
bool IsCarriedTextFile(const QByteArray& path) {
    try {
        return path.startsWith(QByteArray::fromStdString(CarriedTextPrefix())) &&
               !path.contains("/..");
    } catch (const EZelError&) {
        return false; // no private folder
    }
}

} // namespace

void ZelCarryText(const TZelCarriedText& carried) {
    std::string path = CarriedTextPrefix() + std::to_string(QCoreApplication::applicationPid());
    std::string bytes = Encode(carried);
    if (bytes.size() > MaxCarried)
        bytes.resize(MaxCarried);
    ZelWriteFileAtomic(path, bytes);
    qputenv(Variable, QByteArray::fromStdString(path));
}

std::optional<TZelCarriedText> ZelTakeCarriedText() {
    QByteArray path = qgetenv(Variable);
    if (path.isEmpty())
        return std::nullopt;
    qunsetenv(Variable); // read once, and not handed to a program this one starts
    if (!IsCarriedTextFile(path))
        return std::nullopt;
    std::optional<TZelCarriedText> carried;
    try {
        carried = Decode(ZelReadWholeFile(path.toStdString(), MaxCarried + 1));
    } catch (const EZelError&) {
    }
    ZelRemoveFile(path.toStdString());
    return carried;
}
