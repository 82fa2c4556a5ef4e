#include "ZelStagedOutput.h"

#include "ZelErrors.h"
#include "ZelFiles.h"

#include <algorithm>
#include <vector>

TZelStagedOutput::TZelStagedOutput(const std::string& outputFolder) {
    Out = outputFolder.empty() || outputFolder.back() == '/' ? outputFolder : outputFolder + "/";
    ZelCreateFolders(outputFolder);
    Staging = ZelMakeTempFolder(outputFolder.empty() ? "." : outputFolder, ".zeldict-") + "/";
}

TZelStagedOutput::~TZelStagedOutput() {
    try {
        ZelRemoveTree(Staging.substr(0, Staging.size() - 1));
    } catch (...) {
        // What is left is a hidden folder; it never stands for a dictionary.
    }
}

void TZelStagedOutput::Commit(const std::function<bool(const std::string&)>& isOwnOutput) {
    std::vector<std::string> written = ZelListFolder(Staging);
    std::vector<std::string> stale;
    for (const std::string& name : ZelListFolder(Out.empty() ? "." : Out))
        if (isOwnOutput(name) && !std::binary_search(written.begin(), written.end(), name))
            stale.push_back(name);
    // The files of the previous build are moved aside, into the staging folder, until every
    // new one is in place: a failure part way moves them all back.
    std::string previous = ZelMakeTempFolder(Staging.substr(0, Staging.size() - 1), "old-") + "/";
    std::vector<std::string> setAside, placed;
    auto setAsideOld = [&](const std::string& name) {
        if (ZelDirectoryExists(Out + name))
            throw EZelError("Cannot replace " + Out + name + ": it is a folder");
        if (!ZelFileExists(Out + name))
            return;
        ZelRenameFile(Out + name, previous + name);
        setAside.push_back(name);
    };
    try {
        for (const std::string& name : written) {
            setAsideOld(name);
            ZelRenameFile(Staging + name, Out + name);
            placed.push_back(name);
        }
        for (const std::string& name : stale)
            setAsideOld(name);
    } catch (...) {
        for (const std::string& name : placed)
            ZelRemoveFile(Out + name);
        for (const std::string& name : setAside)
            ZelRenameFile(previous + name, Out + name);
        throw;
    }
}
