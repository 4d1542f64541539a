#pragma once

#include <optional>
#include <string_view>

// The vocabulary of the table store: field types by their stored names, display
// alignment, field kinds and the table's states.
namespace tw {

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TClusterItemKind { ckData, ckCalculated };

enum TClusterState { csInactive, csBrowse, csEdit, csInsert };

// Names as table files store them ("ftString", "taCenter", "ckData"); reading
// compares without regard to case and gives nothing for a name outside the type.
std::string_view FieldTypeName(TFieldType type);
std::optional<TFieldType> FieldTypeFromName(std::string_view name);
std::string_view AlignmentName(TAlignment alignment);
std::optional<TAlignment> AlignmentFromName(std::string_view name);
std::string_view ItemKindName(TClusterItemKind kind);
std::optional<TClusterItemKind> ItemKindFromName(std::string_view name);

// Text values are trimmed on assignment; number values and date values are
// written through DisplayFormat.
bool IsTextType(TFieldType type);
bool IsNumberType(TFieldType type);
bool IsDateType(TFieldType type);

// The alignment a field gets when its type is set: numbers to the right.
TAlignment DefaultAlignment(TFieldType type);

}  // namespace tw
