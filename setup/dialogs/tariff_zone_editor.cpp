/*
 * Lets the user edit the tariff zones of the configuration in a full-screen form. RunZoneEditor
 * sorts the CostZone records into a ZoneEditor_T, then loops: read a key, let a handler change the
 * state, redraw the whole form. The handlers change Band, a copy of the band at Zone and Slot, and
 * StoreBand puts it back into the list; so LoadBand has to follow a change of Zone or Slot. On
 * Enter WriteBack turns the lists into records again, and the configuration is replaced if they
 * differ.
 */
#include "setup/dialogs/tariff_zone_editor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "setup/dialogs/editor_lists.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/menu.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

namespace scan = platform::scan;

constexpr uint8_t KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;
// A zone's bands are COST ZONE lines: never more than the viewer keeps.
constexpr size_t MAX_BANDS = MAX_SETUP_ZONES;
constexpr int DAY_MINUTES = 24 * 60;
constexpr int TEXT_EMPTY_BAND = 343;
// The OK button: text 303 of this module is a month's name.
constexpr int TEXT_OK_BUTTON = 344;

constexpr int BOX_X1 = 5, BOX_Y1 = 2, BOX_X2 = 72, BOX_Y2 = 24;
constexpr int ZONES_X1 = 6, ZONES_X2 = 28, LISTS_Y1 = 3, LISTS_Y2 = 9;
constexpr int BANDS_X1 = 29, BANDS_X2 = 71;
constexpr int DX = 6, DY = 10; // the band details window
constexpr int HELP_X1 = 5, HELP_Y1 = 19, HELP_X2 = 41, HELP_Y2 = 24;
constexpr uint8_t ACTIVE_FRAME = 0x1F, INACTIVE_FRAME = 0x19, OTHER_LABEL = 0x17;

// The order matters: NextField steps through the numbers, and the drawing and key code compares
// ranges such as F_FROM_HOUR to F_TO_MINUTE or F >= F_MONDAY. Tuesday to Saturday have no name,
// being F_MONDAY + 1 to + 5. Numbering starts at 1, so the last field's number, 16, is also the
// count.
enum Field : int {
    F_ZONES = 1,
    F_BANDS,
    F_FROM_HOUR,
    F_FROM_MINUTE,
    F_TO_HOUR,
    F_TO_MINUTE,
    F_SECONDS,
    F_PRICE,
    F_MONDAY,
    F_SUNDAY = F_MONDAY + 6,
    F_HOLIDAY,
    FIELD_COUNT = F_HOLIDAY
};

// The defaults are what an unused slot shows: 00:00-24:00, 120 seconds, every day. Days has Monday
// in bit 6 down to Sunday in bit 0, so Monday to Friday is 0x7C; DAYS_HOLIDAY is compared as a
// whole value before the bits are read.
struct Band_T {
    int FromHour = 0, FromMinute = 0, ToHour = 24, ToMinute = 0;
    int Seconds = 120;
    uint8_t Days = DAYS_EVERY_DAY;
    std::string Price; // empty: the unit price
    // The record the band was read from: a band nobody edited is written
    // back as it was (a price of 0.125 stays 0.125, though only four
    // characters can be typed).
    std::optional<SetupCostZone_T> Source;
    bool Edited = false;
};

struct Zone_T {
    std::string Name;
    std::vector<Band_T> Bands;
};

// Reads the two digits at At, or gives 0 when they are missing or not digits: "08:30" gives 8 at 0
// and 30 at 3. The range is not checked here.
int ParseTwo(std::string_view S, size_t At) {
    if (S.size() < At + 2 || !std::isdigit(static_cast<unsigned char>(S[At])) ||
        !std::isdigit(static_cast<unsigned char>(S[At + 1])))
        return 0;
    return (S[At] - '0') * 10 + (S[At + 1] - '0');
}

std::string TwoDigits(int N) {
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%02d", N);
    return Buf;
}

std::string TimeText(int Hour, int Minute) {
    return TwoDigits(Hour) + ":" + TwoDigits(Minute);
}

// The whole state of the form. Zone and Slot count from 1 and element 0 of Zones stays empty;
// ZoneTop and BandTop are the numbers of rows scrolled off above the list. A zone without a value
// is undefined, which differs from a defined zone without bands.
struct ZoneEditor_T {
    const SetupConfig_T* Config = nullptr;
    std::array<std::optional<Zone_T>, EDITOR_ZONES + 1> Zones;
    int Field = F_ZONES;
    int ZoneTop = 0, Zone = 1;
    int BandTop = 0, Slot = 1;
    int DigitPos = 1;
    Band_T Band; // the band being edited
    bool PriceSet = false;
    bool Touched = false; // anything at all was edited
    // Windows the editor cannot show (zone 0, a zone beyond its list, bands
    // beyond a zone's list): kept as they are.
    std::vector<SetupCostZone_T> Kept;

    bool Defined() const { return Zones[static_cast<size_t>(Zone)].has_value(); }
    Zone_T& Current() { return *Zones[static_cast<size_t>(Zone)]; }
    // One more than the bands there are, for the empty slot that takes a new band, until MAX_BANDS
    // is reached: 3 bands give 4.
    int LastSlot() const {
        if (!Defined()) return 1;
        const size_t N = Zones[static_cast<size_t>(Zone)]->Bands.size();
        return static_cast<int>(std::min(N + 1, MAX_BANDS));
    }
    // The empty slot leaves the default band in place, so editing there starts from a fresh band
    // that is not in the list yet.
    void LoadBand() {
        Band = Band_T{};
        if (Defined() && Slot <= static_cast<int>(Current().Bands.size()))
            Band = Current().Bands[static_cast<size_t>(Slot - 1)];
        PriceSet = !Band.Price.empty();
    }
    // The band goes into its slot after every change; on the slot after
    // the last it joins the list.
    void StoreBand() {
        if (!Defined()) return;
        std::vector<Band_T>& Bands = Current().Bands;
        Band.Price = PriceSet ? Band.Price : "";
        Band.Edited = true;
        Touched = true;
        // A first change on the empty slot, say slot 4 after 3 bands, appends; the list then has 4
        // and the next change overwrites slot 4.
        if (Slot <= static_cast<int>(Bands.size()))
            Bands[static_cast<size_t>(Slot - 1)] = Band;
        else if (Bands.size() < MAX_BANDS)
            Bands.push_back(Band);
    }
};

// Minutes since midnight, so times compare as plain numbers: 08:30 is 510 and 24:00 is 1440.
int FromMinutes(const Band_T& B) {
    return B.FromHour * 60 + B.FromMinute;
}
int ToMinutes(const Band_T& B) {
    return B.ToHour * 60 + B.ToMinute;
}

// Keeps 00:00 <= From <= To <= 24:00 after the field F changed.
void ApplyTimeRule(Band_T& B, int F) {
    // Hour 24 stands for the end of the day alone, so its minutes go to 0; a typed 29 also lands
    // here and becomes 24:00.
    if (B.FromHour >= 24) B.FromHour = 24, B.FromMinute = 0;
    if (B.ToHour >= 24) B.ToHour = 24, B.ToMinute = 0;
    if (FromMinutes(B) <= ToMinutes(B)) return;
    // The field just changed gives way, the other end stays: From 19:30 against To 18:00 becomes
    // 18:00.
    if (F == F_FROM_HOUR) {
        B.FromHour = B.ToHour;
        B.FromMinute = B.ToMinute;
    } else if (F == F_FROM_MINUTE) {
        // Taking the other end's minute is enough while both hours are equal: 18:45 against 18:30
        // becomes 18:30. A band read with its ends reversed, such as 20:10-06:00, is still too
        // late at 20:00, and then the hour is taken over as well.
        B.FromMinute = ToMinutes(B) % 60;
        if (FromMinutes(B) > ToMinutes(B)) B.FromHour = B.ToHour, B.FromMinute = B.ToMinute;
    } else if (F == F_TO_HOUR) {
        B.ToHour = B.FromHour;
        B.ToMinute = B.FromMinute;
    } else if (F == F_TO_MINUTE) {
        B.ToMinute = FromMinutes(B) % 60;
        if (FromMinutes(B) > ToMinutes(B)) B.ToHour = B.FromHour, B.ToMinute = B.FromMinute;
    }
}

// The unit length as the viewer uses it: a fraction the band was read with
// ("45.5", "7.25") while its whole seconds are not changed, else the whole
// seconds (Digits wide with leading zeros, or four wide with blanks).
std::string SecondsShown(const Band_T& B, bool Digits) {
    // B.Seconds holds the length without its fraction, so 45.5 is kept as 45 and shows as "45.5";
    // once the user makes it 46 the two no longer match and the whole number is shown. Back at 45,
    // the fraction is shown again.
    char Text[16];
    if (B.Source && static_cast<int>(B.Source->UnitSeconds) == B.Seconds &&
        B.Source->UnitSeconds != B.Seconds)
        std::snprintf(Text, sizeof Text, "%4.4g", B.Source->UnitSeconds);
    else if (Digits)
        std::snprintf(Text, sizeof Text, "%03d", B.Seconds);
    else
        std::snprintf(Text, sizeof Text, "%4d", B.Seconds);
    return Text;
}

std::string PriceShown(const ZoneEditor_T& E, const Band_T& B) {
    return B.Price.empty() ? E.Config->CostUnit : B.Price;
}

// The parts add up to 41 columns, 23 + 4 + 1 + 3 + 2 + 4 + 1 + 3, the inner width of the frame and
// of the blank row in DrawBandList. The days get the 10 columns left after the times, and longer
// text is cut.
std::string BandRow(const ZoneEditor_T& E, const Band_T& B) {
    return PadCut(" " + TimeText(B.FromHour, B.FromMinute) + "-" + TimeText(B.ToHour, B.ToMinute) +
                      " " + BandDaysText(B.Days),
                  23) +
           SecondsShown(B, false) + " " + PadCut(GetText(239), 3) + "  " +
           PadCut(PriceShown(E, B), 4) + " " + PadCut(E.Config->CostCurrency, 3);
}

void DrawBandList(const ZoneEditor_T& E) {
    const ListLook_T Look = ListLook(E.Field == F_BANDS);
    for (int R = 1; R <= EDITOR_LIST_ROWS; ++R) {
        const int Slot = E.BandTop + R;
        std::string Row(41, ' ');
        if (E.Defined()) {
            const auto& Bands = E.Zones[static_cast<size_t>(E.Zone)]->Bands;
            if (Slot <= static_cast<int>(Bands.size()))
                Row = BandRow(E, Bands[static_cast<size_t>(Slot - 1)]);
            else if (Slot == static_cast<int>(Bands.size()) + 1 && Slot <= E.LastSlot())
                Row = " " + PadCut(GetText(248), 40);
        }
        VideoWriteStr(BANDS_X1 + 1, LISTS_Y1 + R,
                      E.Field == F_BANDS && Slot == E.Slot ? Look.Cursor : Look.Rows, Row);
    }
}

void DrawDetails(const ZoneEditor_T& E) {
    const bool Active = E.Field >= F_FROM_HOUR;
    const uint8_t Frame = Active ? ACTIVE_FRAME : INACTIVE_FRAME;
    // Cleared first, since an undefined zone draws no values and older ones would stay.
    VideoClearRect(DX + 1, DY + 1, 70, 17, LabelAttr);
    TitledFrame(DX, DY, 71, 18, Frame, GetText(240));
    auto Label = [&](int X, int Y, std::string_view Text, bool Current) {
        VideoWriteStr(X, Y, Current ? Frame : OTHER_LABEL, Text);
    };
    const int F = E.Field;
    Label(DX + 2, DY + 1, GetText(241), F >= F_FROM_HOUR && F <= F_TO_MINUTE);
    Label(DX + 18, DY + 1, GetText(242), F == F_SECONDS);
    Label(DX + 40, DY + 1, GetText(323), F == F_PRICE);
    Label(DX + 2, DY + 4, GetText(243) + ":", F >= F_MONDAY);
    if (!E.Defined()) return;
    const Band_T& B = E.Band;
    auto Value = [&](int X, int Y, const std::string& Text, int Which) {
        VideoWriteStr(X, Y, F == Which ? FieldEditAttr : ValueAttr, Text);
    };
    const int Y = DY + 2;
    Value(DX + 2, Y, TwoDigits(B.FromHour), F_FROM_HOUR);
    VideoWriteStr(DX + 4, Y, LabelAttr, ":");
    Value(DX + 5, Y, TwoDigits(B.FromMinute), F_FROM_MINUTE);
    VideoWriteStr(DX + 8, Y, LabelAttr, "-");
    Value(DX + 10, Y, TwoDigits(B.ToHour), F_TO_HOUR);
    VideoWriteStr(DX + 12, Y, LabelAttr, ":");
    Value(DX + 13, Y, TwoDigits(B.ToMinute), F_TO_MINUTE);
    char Secs[16];
    std::snprintf(Secs, sizeof Secs, "%03d", B.Seconds);
    // While its digits are typed the field shows the whole seconds.
    Value(DX + 18, Y, F == F_SECONDS ? std::string(Secs) : SecondsShown(B, true), F_SECONDS);
    VideoWriteStr(DX + 22, Y, LabelAttr, GetText(239));
    Value(DX + 40, Y, PadCut(E.PriceSet ? B.Price : E.Config->CostUnit, 4), F_PRICE);
    VideoWriteStr(DX + 45, Y, LabelAttr, E.Config->CostCurrency + "/" + GetText(322));
    for (int D = 0; D < 8; ++D) {
        // Four days to a row, 12 columns apart: Saturday, D = 5, stands second in the second row.
        // D = 7 is the holiday box.
        const int X = DX + 2 + (D % 4) * 12, Row = DY + 5 + D / 4;
        const bool Set =
            D < 7 ? B.Days != DAYS_HOLIDAY && (B.Days >> (6 - D) & 1) != 0 : B.Days == DAYS_HOLIDAY;
        Value(X, Row, Set ? "X" : " ", F_MONDAY + D);
        VideoWriteStr(X + 2, Row, OTHER_LABEL, GetText(312 + D));
    }
}

void DrawAll(const ZoneEditor_T& E) {
    std::array<std::string, EDITOR_ZONES + 1> Names;
    std::array<bool, EDITOR_ZONES + 1> Defined{};
    for (int Z = 1; Z <= EDITOR_ZONES; ++Z)
        if (E.Zones[static_cast<size_t>(Z)]) {
            Defined[static_cast<size_t>(Z)] = true;
            Names[static_cast<size_t>(Z)] = E.Zones[static_cast<size_t>(Z)]->Name;
        }
    TitledFrame(ZONES_X1, LISTS_Y1, ZONES_X2, LISTS_Y2, ListLook(E.Field == F_ZONES).Frame,
                GetText(246));
    TitledFrame(BANDS_X1, LISTS_Y1, BANDS_X2, LISTS_Y2, ListLook(E.Field == F_BANDS).Frame,
                GetText(245));
    DrawZoneList(ZONES_X1, LISTS_Y1, E.ZoneTop, E.Zone, E.Field == F_ZONES, Names, Defined,
                 GetText(247));
    DrawBandList(E);
    DrawDetails(E);
}

void ShowFieldHelp(const ZoneEditor_T& E) {
    const int F = E.Field;
    if (F == F_PRICE) return;
    std::string Text;
    if (F <= F_SECONDS) Text = GetText(330 + F - 1);
    if (F >= F_MONDAY && F <= F_SUNDAY) {
        SetTextParams(GetText(312 + F - F_MONDAY), "", "", "");
        Text = GetText(337);
    }
    if (F == F_HOLIDAY) Text = GetText(338) + GetText(339);
    EditorHelpText(HELP_X1, HELP_Y1, Text);
}

// Edits the name in the zone's own row of the list. A defined zone takes the name however the
// input ended; an undefined one comes into being on Enter alone, at first without bands.
void NameZone(ZoneEditor_T& E) {
    std::string Name = E.Defined() ? E.Current().Name : "";
    uint8_t Result = EXIT_ESC;
    // The field is as long as the name the configuration keeps.
    EditString(ZONES_X1 + 5, LISTS_Y1 + E.Zone - E.ZoneTop, LabelAttr, ValueAttr, FieldEditAttr,
               static_cast<int>(ZONE_NAME_LEN), "", Name, Result);
    if (E.Defined()) {
        if (E.Current().Name != Name.substr(0, ZONE_NAME_LEN)) E.Touched = true;
        E.Current().Name = Name.substr(0, ZONE_NAME_LEN);
    } else if (Result == EXIT_ENTER) {
        E.Touched = true;
        E.Zones[static_cast<size_t>(E.Zone)] = Zone_T{Name.substr(0, ZONE_NAME_LEN), {}};
        E.LoadBand();
    }
}

void Space(ZoneEditor_T& E) {
    const int F = E.Field;
    Band_T& B = E.Band;
    if (F == F_ZONES) {
        NameZone(E);
        return;
    }
    if (F == F_PRICE) {
        E.PriceSet = false;
        B.Price.clear();
    } else if (F >= F_MONDAY && F <= F_SUNDAY) {
        // Weekdays and holidays exclude each other: on a holiday band the week starts empty, so
        // Space on Monday leaves 0x40, Monday alone.
        const uint8_t Week = B.Days == DAYS_HOLIDAY ? 0 : B.Days;
        B.Days = static_cast<uint8_t>(Week ^ (1 << (6 - (F - F_MONDAY))));
    } else if (F == F_HOLIDAY) {
        // Taking the mark away gives 0, which the rule below turns into the holiday again; a
        // holiday band is changed by choosing a weekday.
        B.Days = B.Days == DAYS_HOLIDAY ? 0 : DAYS_HOLIDAY;
    } else {
        return;
    }
    if (F >= F_PRICE) E.DigitPos = 1;
    // A band whose last weekday was taken away applies on holidays; one read
    // as applying on no day ("+++++") stays so while its price is edited.
    if (F >= F_MONDAY && B.Days == 0) B.Days = DAYS_HOLIDAY;
    E.StoreBand();
}

void PlusMinus(ZoneEditor_T& E, int Step) {
    Band_T& B = E.Band;
    switch (E.Field) {
    case F_FROM_HOUR:
        // Hours run from 0 to 24, 25 values; the added 25 keeps the sum from going negative: 0 - 1
        // + 25 gives 24.
        B.FromHour = (B.FromHour + Step + 25) % 25;
        break;
    case F_FROM_MINUTE:
        if (B.FromHour >= 24) return;
        // Wraps without touching the hour: 08:59 and + give 08:00.
        B.FromMinute = (B.FromMinute + Step + 60) % 60;
        break;
    case F_TO_HOUR:
        B.ToHour += Step;
        // Up from 24 gives 0, which ApplyTimeRule lifts to From. Down past From's hour jumps to
        // 24, else the rule would hold the field at From: with From 08:00, 08 and - give 24:00.
        if (B.ToHour > 24) B.ToHour = 0;
        if (Step < 0 && B.ToHour < B.FromHour) B.ToHour = 24;
        break;
    case F_TO_MINUTE:
        if (B.ToHour >= 24) return;
        B.ToMinute = (B.ToMinute + Step + 60) % 60;
        break;
    case F_SECONDS:
        B.Seconds = std::clamp(B.Seconds + Step, 1, 999);
        break;
    default:
        return;
    }
    if (E.Field != F_SECONDS) E.DigitPos = 1;
    ApplyTimeRule(B, E.Field);
    E.StoreBand();
}

// Handles digits and the point. DigitPos says where in the field the character goes and returns to
// 1 after the last one, so further typing starts the value over. An accepted character is stored
// at once.
void Digit(ZoneEditor_T& E, char Ch) {
    Band_T& B = E.Band;
    const int F = E.Field;
    const bool IsDigit = Ch >= '0' && Ch <= '9';
    const int D = Ch - '0';
    if (F == F_PRICE) {
        // A price has the form d.dd: the second character must be the point and the others digits.
        // Typing 0 . 1 2 gives "0.12", and a further digit clears it and begins again.
        const bool Takes = E.DigitPos == 2 ? Ch == '.' : IsDigit;
        if (Takes) {
            if (E.DigitPos == 1) B.Price.clear();
            if (B.Price.size() < 4) B.Price += Ch;
            E.DigitPos = E.DigitPos == 4 ? 1 : E.DigitPos + 1;
        }
        E.PriceSet = true;
        E.StoreBand();
        return;
    }
    if (!IsDigit) return;
    int* Hour = F == F_FROM_HOUR ? &B.FromHour : F == F_TO_HOUR ? &B.ToHour : nullptr;
    int* Minute = F == F_FROM_MINUTE ? &B.FromMinute : F == F_TO_MINUTE ? &B.ToMinute : nullptr;
    if (Hour != nullptr || Minute != nullptr) {
        if (Minute != nullptr && (F == F_FROM_MINUTE ? B.FromHour : B.ToHour) >= 24) return;
        int* Value = Hour != nullptr ? Hour : Minute;
        if (E.DigitPos == 1) {
            if (D > (Hour != nullptr ? 2 : 5)) return;
            *Value = D * 10;
            E.DigitPos = 2;
            // The time is whole only after the second digit: the From/To
            // rule waits for it, else 03:00 then "0" "5" would stop at 03.
            E.StoreBand();
            return;
        }
        *Value += D;
        E.DigitPos = 1;
        ApplyTimeRule(B, F);
        E.StoreBand();
        return;
    }
    if (F == F_SECONDS) {
        // Hundreds, tens, ones: 0, 4, 5 pass through 0 and 40 to 45. The first digit replaces the
        // old value, the others add to it.
        if (E.DigitPos == 1) B.Seconds = D * 100;
        if (E.DigitPos == 2) B.Seconds += D * 10;
        if (E.DigitPos == 3) B.Seconds += D;
        E.DigitPos = E.DigitPos % 3 + 1;
        E.StoreBand();
    }
}

void Delete(ZoneEditor_T& E) {
    E.Touched = true;
    if (E.Field == F_ZONES) {
        E.Zones[static_cast<size_t>(E.Zone)].reset();
    } else if (E.Field == F_BANDS && E.Defined()) {
        auto& Bands = E.Current().Bands;
        if (E.Slot <= static_cast<int>(Bands.size())) Bands.erase(Bands.begin() + (E.Slot - 1));
    }
    // Another band, or none, may now be at Slot: after deleting 2 of 3, the former third is slot
    // 2.
    E.LoadBand();
}

void KeyOverview(const ZoneEditor_T& E) {
    const std::string Up = "Cursor \x18\x19", Side = "Cursor \x1A\x1B";
    std::vector<KeyOverviewLine_T> L;
    const int F = E.Field;
    if (F == F_ZONES) {
        L = {{Up, GetText(200)},
             {Side, GetText(206)},
             {GetText(221), GetText(E.Defined() ? 215 : 214)},
             {GetText(222), GetText(216)}};
    } else if (F == F_BANDS) {
        L = {{Up, GetText(200)}, {Side, GetText(206)}, {GetText(222), GetText(219)}};
    } else if (F <= F_SECONDS) {
        L = {{Side, GetText(206)}, {"+,-", GetText(220)}, {"0..9", GetText(213)}};
    } else if (F == F_PRICE) {
        L = {{Side, GetText(206)}, {"SPACE", GetText(251)}, {"0..9,\".\"", GetText(213)}};
    } else {
        L = {{Side, GetText(206)}, {GetText(221), GetText(211)}};
    }
    L.push_back({"ESC", GetText(217)});
    L.push_back({"ENTER", GetText(218)});
    ShowKeyOverview(12, 7, 59, 14, L, GetText(223));
}

void NextField(ZoneEditor_T& E, int Step) {
    if (!E.Defined()) {
        E.Field = F_ZONES;
        return;
    }
    // Counts from 0 for the wrap: from 16 a step of 1 gives 1, and from 1 a step of -1 gives 16.
    E.Field = (E.Field - 1 + Step + FIELD_COUNT) % FIELD_COUNT + 1;
}

// Builds the records anew in order of zone and band, with the kept ones at the end. A zone without
// bands gives no record.
std::vector<SetupCostZone_T> WriteBack(const ZoneEditor_T& E) {
    std::vector<SetupCostZone_T> Out;
    for (int Z = 1; Z <= EDITOR_ZONES; ++Z) {
        const auto& Zone = E.Zones[static_cast<size_t>(Z)];
        if (!Zone) continue;
        bool First = true;
        for (const Band_T& B : Zone->Bands) {
            if (Out.size() >= MAX_SETUP_ZONES) return Out;
            SetupCostZone_T R;
            // An unedited band goes back as read; the zone fields below are set again all the
            // same, because the name may have changed.
            if (!B.Edited && B.Source) {
                R = *B.Source;
            } else {
                R.From = TimeText(B.FromHour, B.FromMinute);
                R.To = TimeText(B.ToHour, B.ToMinute);
                // A fraction the sysop did not change stays as it was.
                R.UnitSeconds = B.Source && static_cast<int>(B.Source->UnitSeconds) == B.Seconds
                                    ? B.Source->UnitSeconds
                                    : B.Seconds;
                R.Days = B.Days;
                R.Price = B.Price;
            }
            R.Zone = static_cast<uint8_t>(Z);
            R.Name = Zone->Name.substr(0, ZONE_NAME_LEN);
            // The name is in each record of the zone, but the first alone is marked as carrying
            // the name line.
            R.NameLine = First ? 1 : 0;
            First = false;
            Out.push_back(std::move(R));
        }
    }
    for (const SetupCostZone_T& R : E.Kept)
        if (Out.size() < MAX_SETUP_ZONES) Out.push_back(R);
    return Out;
}

// The first band whose From equals its To, which the viewer would read as
// the whole day: its zone and slot, or false.
bool FindEmptyBand(const ZoneEditor_T& E, int& Zone, int& Slot) {
    // Looks at all zones, not just the current one. 00:00-24:00 is 0 against 1440 and passes; a
    // band whose times could not be read is 0 against 0 and is found.
    for (int Z = 1; Z <= EDITOR_ZONES; ++Z) {
        const auto& Found = E.Zones[static_cast<size_t>(Z)];
        if (!Found) continue;
        for (size_t I = 0; I < Found->Bands.size(); ++I)
            if (FromMinutes(Found->Bands[I]) == ToMinutes(Found->Bands[I])) {
                Zone = Z;
                Slot = static_cast<int>(I) + 1;
                return true;
            }
    }
    return false;
}

} // namespace

std::string BandDaysText(uint8_t Days) {
    // A band read as applying on no day ("+++++") names no day: the viewer
    // does not apply it on holidays either.
    if (Days == DAYS_HOLIDAY) return GetText(319);
    std::string Out;
    // Texts 312 to 318 are the weekday names from Monday on, cut to two characters.
    auto Name = [](int D) { return GetText(312 + D).substr(0, 2); };
    int D = 0;
    // Finds one run of set days per round. For 0x7D the first run is D = 0 to End = 4, written as
    // a range; Saturday is skipped, and Sunday follows after a comma as a single day.
    while (D < 7) {
        if ((Days >> (6 - D) & 1) == 0) {
            ++D;
            continue;
        }
        int End = D;
        while (End + 1 < 7 && (Days >> (6 - (End + 1)) & 1) != 0)
            ++End;
        if (!Out.empty()) Out += ",";
        if (End - D >= 2) {
            Out += Name(D) + "-" + Name(End);
        } else {
            for (int I = D; I <= End; ++I)
                Out += (I > D ? "," : "") + Name(I);
        }
        D = End + 1;
    }
    return Out;
}

bool RunZoneEditor(SetupConfig_T& Config) {
    ZoneEditor_T E;
    E.Config = &Config;
    for (const SetupCostZone_T& R : Config.CostZone) {
        if (R.Zone == 0 || R.Zone > EDITOR_ZONES) {
            E.Kept.push_back(R);
            continue;
        }
        auto& Zone = E.Zones[R.Zone];
        // The first record of a zone gives its name; names in later records are not looked at.
        if (!Zone) Zone = Zone_T{R.Name.substr(0, ZONE_NAME_LEN), {}};
        if (Zone->Bands.size() >= MAX_BANDS) {
            E.Kept.push_back(R);
            continue;
        }
        Band_T B;
        B.FromHour = ParseTwo(R.From, 0);
        B.FromMinute = ParseTwo(R.From, 3);
        B.ToHour = ParseTwo(R.To, 0);
        B.ToMinute = ParseTwo(R.To, 3);
        // Cuts off the fraction, which stays in Source for SecondsShown and WriteBack.
        B.Seconds = static_cast<int>(R.UnitSeconds);
        B.Days = R.Days;
        B.Price = R.Price;
        B.Source = R;
        Zone->Bands.push_back(B);
    }
    E.LoadBand();
    PushScreen();
    VideoBox(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, HelpFrameAttr, LabelAttr, PANEL_SHADOW_ATTR,
             DOUBLE_FRAME);
    VideoWriteStr(62, 23, LabelAttr, GetText(249));
    EditorHelpWindow(HELP_X1, HELP_Y1, HELP_X2, HELP_Y2, GetText(244));
    DrawAll(E);
    bool Write = false;
    for (;;) {
        ShowFieldHelp(E);
        const uint8_t Key = console::ReadKey();
        if (Key == KEY_ESC) break;
        if (Key == KEY_ENTER) {
            // A band from a time to the same time is the whole day to the
            // viewer: refused, and shown, so the user sets what he meant.
            int Zone = 0, Slot = 0;
            // Tested when something was edited, so a configuration just looked at can be left with
            // Enter even if it holds such a band.
            if (E.Touched && FindEmptyBand(E, Zone, Slot)) {
                E.Zone = Zone;
                E.ZoneTop = std::max(0, Zone - EDITOR_LIST_ROWS);
                E.Slot = Slot;
                E.BandTop = std::max(0, Slot - EDITOR_LIST_ROWS);
                E.Field = F_FROM_HOUR;
                E.LoadBand();
                DrawAll(E);
                const Band_T& B = E.Band;
                SetTextParams(TimeText(B.FromHour, B.FromMinute), TimeText(B.ToHour, B.ToMinute),
                              "", "");
                const std::string Button = GetText(TEXT_OK_BUTTON);
                ShowOkBox(12, 8, 68, 14, GetText(TEXT_EMPTY_BAND), "", "", true,
                          {.Button = Button});
                SetTextParams("", "", "", "");
                continue;
            }
            Write = true;
            break;
        }
        if (Key == KEY_TAB) {
            NextField(E, 1);
        } else if (Key == KEY_SPACE) {
            Space(E);
        } else if (Key == '+' || Key == '-') {
            PlusMinus(E, Key == '+' ? 1 : -1);
        } else if ((Key >= '0' && Key <= '9') || Key == '.') {
            Digit(E, static_cast<char>(Key));
        } else if (Key == 0) {
            // A 0 announces a key without a character; its scan code comes with the next read.
            const uint8_t Scan = console::ReadKey();
            int Step = 0;
            if (Scan == scan::Up) Step = -1;
            if (Scan == scan::Down) Step = 1;
            if (Scan == scan::PgUp) Step = -EDITOR_LIST_ROWS;
            if (Scan == scan::PgDn) Step = EDITOR_LIST_ROWS;
            if (Step != 0 && E.Field == F_ZONES) {
                MoveListCursor(E.Zone, E.ZoneTop, Step, EDITOR_ZONES);
                // The slot number belonged to the old zone's list and may not exist in the new
                // one.
                E.Slot = 1;
                E.BandTop = 0;
                E.LoadBand();
            } else if (Step != 0 && E.Field == F_BANDS) {
                MoveListCursor(E.Slot, E.BandTop, Step, E.LastSlot());
                E.LoadBand();
            } else if (Scan == scan::Right) {
                NextField(E, 1);
                E.DigitPos = 1;
            } else if (Scan == scan::Left || Scan == scan::ShiftTab) {
                NextField(E, -1);
                E.DigitPos = 1;
            } else if (Scan == scan::Del) {
                Delete(E);
            } else if (Scan == scan::F1) {
                KeyOverview(E);
            } else if (Scan == SCAN_SHIFT_F10) {
                CallShiftF10Hook();
            }
        }
        DrawAll(E);
    }
    PopScreen();
    // Without an edit nothing is compared: WriteBack groups records by zone and renews the name
    // marks, so an untouched configuration could seem changed.
    if (!Write || !E.Touched) return false;
    std::vector<SetupCostZone_T> Out = WriteBack(E);
    // An edit that was taken back, such as a day toggled twice, can give equal records and then
    // counts as no change.
    if (Out == Config.CostZone) return false;
    Config.CostZone = std::move(Out);
    return true;
}

} // namespace qv::setup
