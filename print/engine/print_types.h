#pragma once

#include <cstdint>

#include "print/engine/enum_set.h"

// The option types of the page engine.
namespace tw {

enum TMeasureUnit : uint8_t { muInches, muMillimeters, muCentimeters };

// The factor that turns a length in From into one in To.
constexpr double UnitFactor(TMeasureUnit from, TMeasureUnit to) {
    constexpr double kFactors[3][3] = {
        {1.0, 25.4, 2.54},
        {1.0 / 25.4, 1.0, 0.1},
        {1.0 / 2.54, 10.0, 1.0},
    };
    return kFactors[from][to];
}
enum TPOrientation : uint8_t { prtPortrait, prtLandscape };
enum TLineSpacing : uint8_t {
    lsHalfSpace,
    lsSingleSpace,
    lsSingleAndAQuarter,
    lsSingleAndAHalf,
    lsDoubleSpace
};
enum TPageColumns : uint8_t { pcSingle, pcDouble };
enum TCurAlignment : uint8_t { caLeftJustify, caRightJustify, caCenter, caJustify };

enum TPageBorder : uint8_t { pbTop, pbBottom, pbLeft, pbRight, pbCenter };
using TPageBorders = EnumSet<TPageBorder>;

// Room kept after a right-aligned number so that it lines up with bracketed or
// debit/credit marked numbers.
enum TRightBracketStyle : uint8_t { pnNone, pnBracket, pnDR, pnCR };

enum TGridTableBorder : uint8_t {
    gtNone,
    gtBottom,
    gtTop,
    gtTopBottom,
    gtBox,
    gtColumns,
    gtAll,
    gtBoxRows,
    gtBoxColumns,
    gtHeaderBottom,
    gtBoxHeader,
    gtJustHeaderBox,
    gtJustHeaderColBox,
    gtBelowHeader,
    gtCustom,
};

enum TCellBorder : uint8_t { cbTop, cbBottom, cbLeft, cbRight };
using TCellBorders = EnumSet<TCellBorder>;

enum TAccountingBorders : uint8_t {
    tbSingleBottom,
    tbSingleTop,
    tbDoubleBottom,
    tbDoubleTop,
    tbDash,
    tbDot,
    tbfull,
    tbCenter,
};
using TAccountingBorderStyle = EnumSet<TAccountingBorders>;

}  // namespace tw
