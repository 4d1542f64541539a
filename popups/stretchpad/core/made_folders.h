#pragma once

#include <string>
#include <vector>

namespace tw {

// A folder made, with its missing parents, for something that may come to nothing:
// what was made is taken away again while it is still empty.
class MadeFolders {
  public:
    // Makes Folder, as far as it can.
    explicit MadeFolders(const std::string& folder);
    // Removes the folders this made that are empty, deepest first; the rest stay.
    void removeEmpty() const;

  private:
    std::vector<std::string> created_;  // deepest first
};

}  // namespace tw
