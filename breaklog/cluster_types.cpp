/*
 * Maps the enums to their stored names by array index, and maps names back by a case-insensitive
 * search. It also sorts field types into text, number and date groups and picks each type's
 * default alignment.
 */
#include "breaklog/cluster_types.h"

#include <array>

#include "lib/strings.h"

namespace tw {
namespace {

// The array index is the enumerator's value, so this list must follow TFieldType's order, from
// ftUnknown at 0 to ftOraInterval last.
constexpr std::array<std::string_view, ftOraInterval + 1> kFieldTypeNames{
    "ftUnknown",    "ftString",     "ftSmallint",      "ftInteger",     "ftWord",         "ftBoolean",
    "ftFloat",      "ftCurrency",   "ftBCD",           "ftDate",        "ftTime",         "ftDateTime",
    "ftBytes",      "ftVarBytes",   "ftAutoInc",       "ftBlob",        "ftMemo",         "ftGraphic",
    "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle",      "ftTypedBinary", "ftCursor",       "ftFixedChar",
    "ftWideString", "ftLargeint",   "ftADT",           "ftArray",       "ftReference",    "ftDataSet",
    "ftOraBlob",    "ftOraClob",    "ftVariant",       "ftInterface",   "ftIDispatch",    "ftGuid",
    "ftTimeStamp",  "ftFMTBcd",     "ftFixedWideChar", "ftWideMemo",    "ftOraTimeStamp", "ftOraInterval"};
constexpr std::array<std::string_view, 3> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::array<std::string_view, 2> kItemKindNames{"ckData", "ckCalculated"};

// Returns the index of the first name that matches without regard to case, cast to Enum. With no
// match it returns nullopt.
template <typename Enum, size_t N>
std::optional<Enum> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (SameText(names[i], name)) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view FieldTypeName(TFieldType type) {
    // The enumerator's numeric value is used as the array index, so the argument must be one of
    // TFieldType's enumerators.
    return kFieldTypeNames[type];
}
std::optional<TFieldType> FieldTypeFromName(std::string_view name) {
    return fromName<TFieldType>(kFieldTypeNames, name);
}
std::string_view AlignmentName(TAlignment alignment) {
    return kAlignmentNames[alignment];
}
std::optional<TAlignment> AlignmentFromName(std::string_view name) {
    return fromName<TAlignment>(kAlignmentNames, name);
}
std::string_view ItemKindName(TClusterItemKind kind) {
    return kItemKindNames[kind];
}
std::optional<TClusterItemKind> ItemKindFromName(std::string_view name) {
    return fromName<TClusterItemKind>(kItemKindNames, name);
}

bool IsTextType(TFieldType type) {
    return type == ftString || type == ftMemo || type == ftFixedChar || type == ftWideString;
}

bool IsNumberType(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftFloat ||
           type == ftCurrency || type == ftBCD || type == ftLargeint;
}

bool IsDateType(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime;
}

// Only these six types align right. ftLargeint, although IsNumberType counts it as a number, gets
// taLeftJustify, as do ftUnknown and every other type.
TAlignment DefaultAlignment(TFieldType type) {
    const bool right = type == ftSmallint || type == ftInteger || type == ftWord || type == ftFloat ||
                       type == ftCurrency || type == ftBCD;
    return right ? taRightJustify : taLeftJustify;
}

}  // namespace tw
