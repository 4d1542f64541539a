#pragma once

#include <string>
#include <string_view>

namespace tw {

// Writes Text as the file FileName in one step: a temporary file beside it is
// written and renamed over it, so a failure leaves no part of a file and an
// existing file as it was. The file gets the permissions of a file the person
// saves (platform::savedFileMode). Throws EActionFailed naming the file when it cannot.
void CommitExportFile(const std::string& fileName, std::string_view text);

// A name no file has yet in the temporary folder, for an export the caller gave
// no name: "rpttmp", a unique part and Extension. Throws EActionFailed when the
// temporary folder takes no file.
std::string MakeTempExportName(std::string_view extension);

// A new empty file of the process's in the temporary folder (Prefix, a unique
// part, Extension), removed again with this object. Throws EActionFailed when the
// temporary folder takes no file.
class PrivateTempFile {
  public:
    PrivateTempFile(std::string_view prefix, std::string_view extension);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};

// Throws EActionFailed when the folder FileName would be written into does not
// exist, before a run builds what it could not write.
void CheckExportFolder(const std::string& fileName);

}  // namespace tw
