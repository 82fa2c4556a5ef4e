/*
 * Gives tests throwaway folders, whole-file reads and writes, shell runs that capture output and
 * exit status, control of the settings hives and locale variables through the environment, and a
 * fixture that compiles a dictionary source into a temporary folder. The hive helpers share one
 * static path. ZelTestProgramHives sets it once at start. TTempHives points both hive variables at
 * its own folder and, on destruction, hands back to ZelRestoreUserHive. Each switch resets the
 * settings store after the environment changes.
 */
#include "ZelTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

TTempDir::TTempDir() {
    const char* base = std::getenv("NORVEL_TEST_TMP");
    // NORVEL_TEST_TMP, when set, replaces the system temporary folder as the parent, and that
    // parent is created if it is missing.
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(root);
    std::string pattern = (root / "norvel-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern must be a writable buffer and Dir
    // is taken from it only after the call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder under " + root.string());
    Dir = pattern;
}

TTempDir::~TTempDir() {
    // Removal errors are swallowed into the error code so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    // Binary and truncating: the file ends up holding exactly these bytes, with no newline
    // translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TCommandRun RunCommand(const std::string& command, const TTempDir& dir) {
    std::string err = dir.File("err");
    TCommandRun run;
    // Only standard output comes through the pipe; the shell redirects standard error into the
    // file "err" in dir, which is read back once the command has ended.
    FILE* pipe = popen((command + " 2>'" + err + "'").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.Out.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status: a normal exit gives its exit code, any other ending gives -1.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadBytes(err);
    return run;
}

#include "ZelSettingsStore.h"

#include <memory>

namespace {

std::string& ProgramUserHive() {
    // Function-local static holding the program's own user hive path. Empty means none was chosen,
    // and ZelRestoreUserHive then unsets the variable.
    static std::string path;
    return path;
}

} // namespace

void ZelTestProgramHives() {
    // Static, so the temporary folder and its hive file live until the program exits and outlast
    // every test.
    static std::unique_ptr<TTempDir> folder;
    // A non-empty ZEL_USER_HIVE that is already in the environment is kept as the program's hive.
    // No folder is made, and the variable and store are left untouched.
    if (const char* named = std::getenv("ZEL_USER_HIVE"); named && *named) {
        ProgramUserHive() = named;
        return;
    }
    folder = std::make_unique<TTempDir>();
    ProgramUserHive() = folder->File("user.reg");
    ZelRestoreUserHive();
}

void ZelRestoreUserHive() {
    if (ProgramUserHive().empty())
        unsetenv("ZEL_USER_HIVE");
    else
        setenv("ZEL_USER_HIVE", ProgramUserHive().c_str(), 1);
    // The settings store is reset after every change of the variable.
    ZelSettings().Reset();
}

TTempHives::TTempHives() {
    // Dir is a member and is constructed before this body runs, so both hive paths already lie in
    // an existing folder.
    setenv("ZEL_USER_HIVE", UserHive().c_str(), 1);
    setenv("ZEL_MACHINE_HIVE", MachineHive().c_str(), 1);
    ZelSettings().Reset();
}

TTempHives::~TTempHives() {
    // The machine variable is only unset, not put back to any earlier value; the user hive returns
    // to the program's own.
    unsetenv("ZEL_MACHINE_HIVE");
    ZelRestoreUserHive();
}

#include "ZelDD6Compiler.h"

std::string TestData(const std::string& relative) {
    // NORVEL_TEST_DATA is a string macro given at build time.
    return std::string(NORVEL_TEST_DATA) + "/" + relative;
}

// The header is 44 bytes and the samples follow it. For 100 samples the RIFF size is 36 + 100 =
// 136, the data size is 100 and the image is 144 bytes.
std::string MakeWave(int samples, uint8_t level) {
    // Writes the low bytes of v least significant first: le(16, 4) gives 0x10 0 0 0.
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    std::string data = std::string(size_t(samples), char(level));
    // The fmt chunk fields in order are chunk size 16, format 1 (PCM), 1 channel, 8000 samples per
    // second, 8000 bytes per second, block align 1 and 8 bits per sample.
    return "RIFF" + le(uint32_t(36 + data.size()), 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) +
           le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" +
           le(uint32_t(data.size()), 4) + data;
}

std::string CompileDD6Fixture(const TTempDir& dir, const std::string& sourceName) {
    std::filesystem::path src = dir.Path() / "src";
    std::filesystem::create_directories(src / "sounds");
    // Each top-level entry of the fixture folder is copied over any file of the same name.
    for (const auto& entry : std::filesystem::directory_iterator(TestData("dd6")))
        std::filesystem::copy_file(entry.path(), src / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // The two sounds differ in length and level, so their contents differ.
    WriteBytes((src / "sounds" / "bank.wav").string(), MakeWave(100, 10));
    WriteBytes((src / "sounds" / "resume.wav").string(), MakeWave(200, 20));
    return ZelCompileDD6((src / sourceName).string(), (dir.Path() / "out").string())
        .DescriptionPath;
}

namespace {

constexpr const char* LocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

} // namespace

TLocaleEnvironment::TLocaleEnvironment() {
    for (const char* name : LocaleVariables)
        if (const char* value = std::getenv(name))
            Saved.emplace_back(name, value);
}

TLocaleEnvironment::~TLocaleEnvironment() {
    // All four variables are cleared first and then the saved ones are set again, so a variable
    // that was unset at construction ends up unset.
    Set("", "", "", "");
    for (const auto& [name, value] : Saved)
        setenv(name.c_str(), value.c_str(), 1);
}

void TLocaleEnvironment::Set(const char* all, const char* messages, const char* lang,
                             const char* language) {
    const char* values[] = {all, messages, lang, language};
    // Each value pairs with the variable at the same position in LocaleVariables; an empty string
    // unsets that variable.
    for (size_t i = 0; i < std::size(LocaleVariables); ++i)
        if (*values[i])
            setenv(LocaleVariables[i], values[i], 1);
        else
            unsetenv(LocaleVariables[i]);
}
