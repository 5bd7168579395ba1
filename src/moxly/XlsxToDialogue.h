#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace moxly {

// Lists the dialogue spreadsheets of the shipped data; converting them is left to tools
// outside the game, so nothing is done with what it finds.
class XlsxToDialogue : public engine::Component {
public:
    static void ReadDataDirect();
    static void ExportExcel();

    // The "*.xlsx" files directly in `folder`, in listing order, without the editors' lock
    // and temporary files ("~$...", ".~..."). A missing folder throws
    // std::filesystem::filesystem_error.
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder);

    // The folder the two operations list.
    static std::filesystem::path Folder();

private:
    static void ReadData(bool isExport, bool isPlaying = false);
};

}  // namespace moxly
