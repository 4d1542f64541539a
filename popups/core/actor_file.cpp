/*
 * Parses actor text line by line into an ActorDefinition. ActorParser::statement must first see
 * the magic and version. It then records Name, Size, Frames and Animation statements, and appends
 * each Frame to the latest animation. The first refused line stops parsing, reported with its line
 * number. finish then checks the whole definition, and ReadActorFile reads the file under a size
 * cap and passes the file's folder as the base for frame paths.
 */
#include "popups/core/actor_file.h"

#include <cerrno>
#include <charconv>

#include "lib/file_text.h"
#include "lib/strings.h"
#include "popups/core/plain_name.h"

namespace tw {
namespace {

constexpr std::string_view kMagic = "TidewellActor";
constexpr std::string_view kVersion = "1";
constexpr std::uintmax_t kMaxFileSize = 256 * 1024;
constexpr size_t kMaxAnimations = 64;
constexpr size_t kMaxFrames = 1024;  // over all animations
constexpr int kMinStage = 16;
constexpr int kMaxStage = 512;
constexpr int kMinInterval = 10;
constexpr int kMaxInterval = 10000;
constexpr std::string_view kRequiredAnimations[] = {"Show", "Hide", "RestPose"};

// The whole text must be one decimal int within [Low, High]. A partial parse such as "12px" fails
// because End stops short, and from_chars also refuses a leading '+' or blank.
std::optional<int> parseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The blank-separated words of a line.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    // Only spaces and tabs separate words: "  Frame a.png  80" gives "Frame", "a.png" and "80",
    // none of them empty.
    size_t start = line.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const size_t end = line.find_first_of(" \t", start);
        result.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(" \t", end);
    }
    return result;
}

class ActorParser {
  public:
    explicit ActorParser(const std::string& framesBase) : framesBase_(framesBase) {}

    // An empty text when the statement was taken, else the reason it was not.
    std::string statement(std::string_view line) {
        const std::vector<std::string_view> word = words(line);
        // A first word starting with '#' marks a comment line even before the magic statement, and
        // blank lines are skipped the same way.
        if (word.empty() || word[0].front() == '#') return {};
        if (!started_) {
            if (word.size() != 2 || word[0] != kMagic || word[1] != kVersion)
                return "not an actor file of version 1 (the first statement must be \"TidewellActor 1\")";
            started_ = true;
            return {};
        }
        const std::string_view keyword = word[0];
        if (keyword == "Name") {
            // Name keeps the rest of the line, inner blanks included. word[0] points into Line, so
            // its end minus Line's start is the offset: "Name Keyboard Kid" gives 4 and then
            // "Keyboard Kid".
            const size_t rest = static_cast<size_t>(word[0].data() + word[0].size() - line.data());
            actor_.name = Trim(line.substr(rest));
            return {};
        }
        if (keyword == "Size") {
            // Both values are parsed only with exactly two arguments, so "Size 120" is refused.
            const auto width = word.size() == 3 ? parseNumber(word[1], kMinStage, kMaxStage) : std::nullopt;
            const auto height = word.size() == 3 ? parseNumber(word[2], kMinStage, kMaxStage) : std::nullopt;
            if (!width || !height) return "Size needs a width and a height of 16 to 512 pixels";
            actor_.width = *width;
            actor_.height = *height;
            return {};
        }
        if (keyword == "Frames") {
            if (word.size() != 2 || !IsPlainName(word[1])) return "Frames needs one plain folder name";
            // Later Frame statements join this folder to their file names. A second Frames
            // statement changes the folder only for the frames that follow it.
            frameFolder_ = std::string(word[1]) + "/";
            return {};
        }
        if (keyword == "Animation") {
            if (word.size() != 2) return "Animation needs one name";
            // find compares with SameText, so "show" after "Show" counts as a repeat.
            if (actor_.find(word[1]) != nullptr)
                return "the animation " + std::string(word[1]) + " comes twice";
            // The check comes before adding, so 64 animations pass and the 65th is refused.
            if (actor_.animations.size() == kMaxAnimations) return "more than 64 animations";
            actor_.animations.push_back({std::string(word[1]), {}});
            return {};
        }
        if (keyword == "Frame") return frame(word);
        return "unknown statement \"" + std::string(keyword) + "\"";
    }

    std::optional<ActorDefinition> finish(std::string& reason) {
        if (!started_)
            reason = "empty: no \"TidewellActor 1\" statement";
        else if (actor_.width == 0)
            reason = "no Size statement";
        // Only the first failing check sets Reason, because each later check runs only while
        // Reason is still empty.
        for (const std::string_view required : kRequiredAnimations) {
            if (reason.empty() && actor_.find(required) == nullptr)
                reason = "no " + std::string(required) + " animation";
        }
        for (const ActorAnimation& animation : actor_.animations) {
            if (reason.empty() && animation.frames.empty())
                reason = "the animation " + animation.name + " has no frames";
        }
        if (!reason.empty()) return std::nullopt;
        // After a success the parser's actor is left moved-from.
        return std::move(actor_);
    }

  private:
    std::string frame(const std::vector<std::string_view>& word) {
        if (actor_.animations.empty()) return "a Frame before any Animation";
        if (frameFolder_.empty()) return "a Frame before the Frames statement";
        const auto interval =
            word.size() == 3 ? parseNumber(word[2], kMinInterval, kMaxInterval) : std::nullopt;
        if (word.size() != 3 || !IsPlainName(word[1]) || !interval)
            return "Frame needs a plain file name and 10 to 10000 milliseconds";
        // The count rises before the check and spans all animations, so the 1025th frame overall
        // is refused.
        if (++frameCount_ > kMaxFrames) return "more than 1024 frames";
        actor_.animations.back().frames.push_back(
            {framesBase_ + frameFolder_ + std::string(word[1]), *interval});
        return {};
    }

    std::string framesBase_;
    std::string frameFolder_;
    bool started_ = false;
    size_t frameCount_ = 0;
    ActorDefinition actor_;
};

}  // namespace

const ActorAnimation* ActorDefinition::find(std::string_view animation) const {
    for (const ActorAnimation& candidate : animations) {
        if (SameText(candidate.name, animation)) return &candidate;
    }
    return nullptr;
}

std::optional<ActorDefinition> ParseActorText(std::string_view text, const std::string& framesBase,
                                              std::string* error) {
    ActorParser parser(framesBase);
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string reason = parser.statement(lines[i]);
        if (!reason.empty()) {
            if (error != nullptr) *error = "line " + std::to_string(i + 1) + ": " + reason;
            return std::nullopt;
        }
    }
    std::string reason;
    std::optional<ActorDefinition> actor = parser.finish(reason);
    if (!actor && error != nullptr) *error = reason;
    return actor;
}

std::optional<ActorDefinition> ReadActorFile(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error != nullptr) *error = path + ": " + reason;
        return std::nullopt;
    };
    int code = 0;
    const std::optional<std::string> text = ReadFileText(path, kMaxFileSize, &code);
    if (!text) {
        // A folder at Path is reported like a missing file.
        if (code == ENOENT || code == EISDIR) return fail("no such file");
        return fail(code == EFBIG ? "too large for an actor file" : "cannot be opened");
    }
    const size_t slash = path.rfind('/');
    // The base keeps its trailing '/', as ParseActorText expects. A path without '/' gives an
    // empty base, so frame paths stay relative to the current folder.
    const std::string base = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string reason;
    std::optional<ActorDefinition> actor = ParseActorText(*text, base, &reason);
    if (!actor) return fail(reason);
    return actor;
}

}  // namespace tw
