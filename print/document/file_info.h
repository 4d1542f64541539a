#pragma once

#include <string>
#include <string_view>

#include "print/document/info_block.h"

namespace tw {

// The texts of a report document's info block, as the properties dialog and the
// viewer show them. Title and Author keep their first 30 characters, Subject,
// Comments and KeyWords their first 50.
class TFileInfo {
  public:
    explicit TFileInfo(InfoBlock& block) : block_(block) {}

    std::string Author() const { return block_.text(InfoBlock::kAuthor); }
    void SetAuthor(std::string_view text) { block_.setText(InfoBlock::kAuthor, text); }
    std::string Title() const { return block_.text(InfoBlock::kTitle); }
    void SetTitle(std::string_view text) { block_.setText(InfoBlock::kTitle, text); }
    std::string Subject() const { return block_.text(InfoBlock::kSubject); }
    void SetSubject(std::string_view text) { block_.setText(InfoBlock::kSubject, text); }
    std::string Comments() const { return block_.text(InfoBlock::kComments); }
    void SetComments(std::string_view text) { block_.setText(InfoBlock::kComments, text); }
    std::string KeyWords() const { return block_.text(InfoBlock::kKeyWords); }
    void SetKeyWords(std::string_view text) { block_.setText(InfoBlock::kKeyWords, text); }

    // The date in the locale's short date format; empty when the stored value is
    // below 2.0 (no date).
    std::string FileDate() const;
    // A date in the locale's short date format. An empty text leaves the date as it
    // is; a text that is no date throws std::invalid_argument.
    void SetFileDate(std::string_view text);

  private:
    InfoBlock& block_;
};

}  // namespace tw
