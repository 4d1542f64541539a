/*
 * Builds the content folder path for a language. When the language's own folder does not exist, it
 * returns the folder of kFallbackLanguageId instead, without checking that this one exists.
 */
#include "console/health/core/content_folder.h"

#include "lib/files.h"

namespace tw {
namespace {

std::string contentFolder(const std::string& programFolder, int languageId, std::string_view subfolder) {
    return AddTrailingBackslash(programFolder) + "Addins/Language/" + std::to_string(languageId) + "/" +
           std::string(subfolder) + "/";
}

}  // namespace

std::string LanguageContentFolder(const std::string& programFolder, int languageId,
                                  std::string_view subfolder) {
    const std::string own = contentFolder(programFolder, languageId, subfolder);
    return DirExists(own) ? own : contentFolder(programFolder, kFallbackLanguageId, subfolder);
}

}  // namespace tw
