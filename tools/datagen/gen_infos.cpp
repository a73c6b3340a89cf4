// The info texts of the menus: INFOS\PROGRAM, MANUAL and CREDITS with the
// language digit (0 English, 1 German) and, without the digit, the English
// text as the fallback for any other language.
//
// File layout: three colour lines (signed decimal ARGB), then text lines of
// 8 per screen page, each beginning with its alignment character, a control
// digit (1..3: the colour of colour line 0..2; 4 plain; 5 the darker info
// style) and a blank. Texts use only the characters of the menu font.
//
// The texts are written here as sections: a heading and paragraphs, which
// are wrapped to the width of the page picture's calm middle and laid out
// on screen pages of 8 lines; each screen page begins with its section's
// heading. A paragraph never breaks across screen pages: one that does not
// fit the rest of a page begins the next, and one longer than a page stops
// the generator.
#include "datagen.h"
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The colours of the control digits 1, 2 and 3.
const uint32_t HeadingColor = 0xFFFFD040;  // gold
// The order of these three colours in the file gives the control digits their meaning: digit 1
// picks the first colour line, so a new or moved colour also needs the prefixes in InfoFile
// changed. The top byte FF is full alpha, which is why each value comes out negative when written
// as a signed number.
const uint32_t EmphasisColor = 0xFF60FF90; // green
const uint32_t KeyColor = 0xFFFFA050;      // orange

// Characters per line: the widest font's line then stays inside the middle
// of the menu page pictures at 800 pixels (a test measures it).
constexpr size_t LineChars = 27;
// This count includes the heading, so a section has seven lines per page for its paragraphs. The
// tests in InfoFile therefore compare with PageLines - 1.
constexpr size_t PageLines = 8;

// One paragraph: its form (T text, E emphasis, N the darker info style,
// K a key line left-aligned at column 4, not wrapped) and its words; an
// empty T paragraph is a blank line.
struct TParagraph {
  // InfoFile turns this letter into the prefix of each line and stops on a letter it does not
  // know.
  char Form;
  // Points to a string literal and is not owned. It must not be null, since a std::string is built
  // from it; a blank line is written as "" instead.
  const char *Text;
};
// A section always begins on a new screen page, and its paragraphs flow over as many pages as they
// need.
struct TSection {
  // Repeated on top of each page of the section. It is not wrapped, so it has to fit LineChars by
  // itself. Two sections may share a heading, because it is only printed and never looked up.
  const char *Heading;
  std::vector<TParagraph> Paragraphs;
};

// Compares single bytes, so an umlaut has to be its one Windows-1252 byte. The font has capitals
// only: a lower-case letter or an apostrophe is refused.
bool FontCharacter(char C) { return datagen::MenuFontCharacters().find(C) != std::string::npos; }

// Fills each line with as many words as fit and never splits a word. "GERMAN WALL MACHINES IN 3-D
// TO PLAY, MEASURE AND SIMULATE." gives three lines: the first ends after "3-D" at exactly 27
// characters, the second is "TO PLAY, MEASURE AND", and the third is "SIMULATE.".
std::vector<std::string> Wrap(const std::string &Text) {
  std::vector<std::string> Lines;
  std::string Line;
  size_t At = 0;
  while (At < Text.size()) {
    size_t End = Text.find(' ', At);
    // The last word has no blank behind it and ends with the text. At then moves one past the end,
    // which finishes the loop before substr could be called with that position.
    if (End == std::string::npos) End = Text.size();
    const std::string Word = Text.substr(At, End - At);
    At = End + 1;
    // Two blanks in a row give an empty word. Skipping it makes runs of blanks count as one, so
    // spacing inside a wrapped paragraph cannot be used for layout.
    if (Word.empty()) continue;
    // The 1 is the blank that would join the word to the line. The test for an empty line keeps a
    // word longer than LineChars from pushing a blank line ahead of itself; such a word gets its
    // own line, and Check in InfoFile then refuses it.
    if (!Line.empty() && Line.size() + 1 + Word.size() > LineChars) {
      Lines.push_back(Line);
      Line.clear();
    }
    Line += (Line.empty() ? "" : " ") + Word;
  }
  // Done even when the line is empty: an empty text never enters the loop, and this one empty line
  // is what makes an empty paragraph show as a blank line.
  Lines.push_back(Line);
  return Lines;
}

// Lays the sections out as the lines of one file: the colour lines first, then for each section
// its pages, gathered without heading or padding and completed at the end. Name appears only in
// the error messages. Any text that does not fit throws, so no partly built list is returned.
TStringList InfoFile(const std::string &Name, const std::vector<TSection> &Sections) {
  TStringList L;
  // The conversion to int32_t gives the signed form the file layout asks for: the heading colour
  // 0xFFFFD040 is written as -12224, not as 4294955072.
  for (uint32_t C : {HeadingColor, EmphasisColor, KeyColor})
    L.push_back(std::to_string(int32_t(C)));
  // Takes the text without its three-character prefix, so LineChars limits only what is shown. One
  // byte is one character here, which lets size() serve as the width.
  auto Check = [&Name](const std::string &Text) {
    if (Text.size() > LineChars) throw std::runtime_error(Name + ": line too long: " + Text);
    for (char C : Text)
      if (!FontCharacter(C)) throw std::runtime_error(Name + ": character the font lacks in: " + Text);
  };
  // Pages starts with one empty page, so even a section without paragraphs would yield a full
  // page: its heading and seven blank lines.
  for (const TSection &S : Sections) {
    Check(S.Heading);
    // The section's screen pages below its heading.
    std::vector<TStringList> Pages(1);
    for (const TParagraph &P : S.Paragraphs) {
      // The last choice, "E3 ", also catches letters that are no form at all. The test below
      // throws on those before the prefix is used, so a new form needs an entry in both places.
      const char *Prefix = P.Form == 'T' ? "-4 " : P.Form == 'E' ? "-2 " : P.Form == 'N' ? "-5 " : "E3 ";
      if (P.Form != 'T' && P.Form != 'E' && P.Form != 'N' && P.Form != 'K')
        throw std::runtime_error(Name + ": unknown form");
      // A key line stays whole, so its spacing is kept, and it counts as a paragraph of one line.
      // An entry spread over several key lines can thus be parted by a page break.
      const std::vector<std::string> Lines = P.Form == 'K' ? std::vector<std::string>{P.Text} : Wrap(P.Text);
      // Needed because a new page is opened only once per paragraph: a paragraph of eight lines
      // would overfill even an empty page, and the resize below would silently cut off its last
      // line.
      if (Lines.size() > PageLines - 1)
        throw std::runtime_error(Name + ": paragraph longer than a page: " + P.Text);
      // In the English LIBRARIES section the first seven key lines fill page one, and the other
      // four and the blank paragraph take five lines of page two. The closing text needs three,
      // and 5 + 3 is more than 7, so it opens page three. An empty page always has room, so no
      // page is left empty by this step.
      if (Pages.back().size() + Lines.size() > PageLines - 1) Pages.emplace_back();
      for (const std::string &Line : Lines) {
        // Wrapped lines can still fail here, through a single word that is too long or a character
        // outside the font. For key lines this is the only width test.
        Check(Line);
        Pages.back().push_back(Prefix + Line);
      }
    }
    // Only here do the pages get their fixed size, after all paragraphs are placed; padding
    // earlier would make each page look full to the test above.
    for (TStringList &Page : Pages) {
      L.push_back(std::string("-1 ") + S.Heading);
      // Fills the page with plain blank lines up to seven, eight with the heading. Each page then
      // takes the same number of lines, so page n, counted from 0, starts 3 + 8 x n lines into the
      // file. A short page would shift all pages behind it.
      Page.resize(PageLines - 1, "-4 ");
      L.insert(L.end(), Page.begin(), Page.end());
    }
  }
  return L;
}

// The program page holds one screen page: its fourth line is where the menu
// writes the version.
const std::vector<TSection> ProgramEn = {
    {"ZUFALLSKISTE 2",
     {{'T', "THE SLOT MACHINE SIMULATOR"},
      {'T', ""},
      {'E', "VERSION"},
      {'T', ""},
      {'T', "GERMAN WALL MACHINES IN 3-D TO PLAY, MEASURE AND SIMULATE."}}}};
// Like the English page this one is exactly full: title, blank, version and blank take four lines
// and the last text wraps to three. One more line would open a second page. The version line is
// fourth only while the title above it stays on a single line.
const std::vector<TSection> ProgramDe = {
    {"ZUFALLSKISTE 2",
     {{'T', "DER AUTOMATEN-SIMULATOR"},
      {'T', ""},
      {'E', "VERSION"},
      {'T', ""},
      {'T', "DEUTSCHE WANDAUTOMATEN IN 3-D ZUM SPIELEN, BERECHNEN UND SIMULIEREN."}}}};

// The manual. Its coins section holds one paragraph per machine; a new
// machine gets its own.
const std::vector<TSection> ManualEn = {
    {"MANUAL",
     {{'T', "ZUFALLSKISTE 2 SIMULATES GERMAN WALL SLOT MACHINES OF TWO FAMILIES:"},
      {'E', "LEVER MACHINES WITH REELS AND A LEVER,"},
      {'E', "DISC MACHINES WITH DISCS OR REELS BEHIND WINDOWS."}}},
    {"GETTING STARTED",
     {{'T', "CHOOSE A MACHINE ON THE MACHINE PAGE AND PLAY IT WITH START GAME."},
      {'T', "PUT MONEY IN AND PLAY. F12 PAYS YOUR CREDIT OUT, ESC TAKES YOU BACK TO THE MENU."}}},
    {"THE KEYS",
     {{'K', "F1 - F5: INSERT A COIN"},
      {'K', "SPACE: START, STOP A DISC"},
      {'K', "RETURN: CHANGE THE BET"},
      {'K', "F12: PAY OUT THE CREDIT"},
      {'K', "ESC: BACK TO THE MENU"},
      {'T', ""},
      {'T', "THE MOUSE WORKS THE KEYS."}}},
    {"THE CAMERA",
     {{'K', "CURSOR KEYS: TURN CAMERA"},
      {'K', "PAGE UP / DOWN: ZOOM"},
      {'K', "F9: CAMERA TO THE FRONT"},
      {'T', ""},
      {'T', "THE CAMERA KEEPS ITS PLACE FOR EACH MACHINE."}}},
    {"COINS AND BETS",
     {{'T', "EVERY COIN GOES ONTO THE CREDIT, AND EACH GAME TAKES ITS BET FROM IT. A HIGHER BET "
            "MULTIPLIES EVERY WIN."},
      {'T', "THE F KEYS INSERT DIFFERENT COINS ON EACH MACHINE:"},
      {'E', "FUNKELFUCHS: F1 TO F5 INSERT 1 TO 5 BETS, A CLICK ON THE COIN SLOT 4 BETS. RETURN OR A "
            "CLICK ON THE BET COIN SETS THE BET: 0.10 TO 1.00."},
      {'E', "MESSINGKRONE HAS NO CREDIT: EACH GAME TAKES ONE COIN OF 0.10 OR 0.50, SET WITH RETURN. "
            "WINS FALL INTO THE TRAY."},
      {'E', "RAUSCHGOLD: F1 TO F5 INSERT 1 TO 5 BETS, A CLICK ON THE COIN SLOT 4 BETS. RETURN OR A "
            "CLICK ON THE BET COIN SETS THE BET: 1.00, 2.00 OR 3.00."},
      {'E', "TAUSENDSTERN: F1 0.10, F2 0.50, F3 1.00, F4 OR A CLICK ON THE COIN SLOT 2.00, F5 5.00. A "
            "GAME COSTS 0.20."},
      {'E', "HONIGWALZE, KLEEBLATT, SILBERTALER AND ZUCKERRAD TAKE THE SAME COINS AS TAUSENDSTERN, AND A "
            "GAME COSTS 0.20 THERE TOO."},
      {'E', "ZINNKRUG HAS NO CREDIT AND NO KEYS: EACH GAME TAKES ONE COIN OF 0.10, AND WINS FALL INTO THE "
            "TRAY. PULL THE LEVER TO PLAY."}}},
    {"LEVER MACHINES",
     {{'T', "PULL THE LEVER WITH SPACE OR A CLICK. THE REELS STOP ONE AFTER THE OTHER, AND THE SYMBOLS "
            "ON THE WIN LINE COUNT."},
      {'E', "HOLD: CLICK THE KEY BELOW A REEL, AND IT STAYS AS IT IS IN THE NEXT GAME. SOME MACHINES "
            "OFFER HOLDS ONLY AFTER A GAME WITHOUT A WIN."}}},
    {"NUDGES",
     {{'T', "AFTER SOME GAMES THE MACHINE OFFERS NUDGES: NUDGE UP OR DOWN TURNS A REEL BY ONE SYMBOL, AS "
            "OFTEN AS THE LAMPS SHOW. END NUDGE KEEPS WHAT STANDS."}}},
    {"THE GAMBLE LADDER",
     {{'T', "A WIN MAY ENTER THE LADDER. WHILE THE LAMPS BLINK, RISK DOUBLES IT OR LOSES IT, THE OTHER KEY "
            "COLLECTS IT."},
      {'T', ""},
      {'E', "THE TOP BET PLAYS FOR THE JACKPOT."}}},
    {"DISC MACHINES",
     {{'T', "A GAME STARTS BY ITSELF WHEN THE CREDIT COVERS THE STAKE. THE DISCS STOP LEFT, RIGHT, THEN IN "
            "THE MIDDLE."},
      {'T', ""},
      {'E', "SPACE OR A LIT STOP KEY STOPS A DISC EARLIER."}}},
    {"THE RISK LADDER",
     {{'T', "A WIN LIGHTS ITS STEP ON THE LADDER. WHILE IT BLINKS, RISK CLIMBS A STEP OR FALLS TO NOTHING. "
            "THE OTHER KEY TAKES THE WIN."},
      {'E', "THE HIGH STEPS PAY SPECIAL GAMES."}}},
    {"SPECIAL GAMES",
     {{'T', "IN SPECIAL GAMES THE SAME STAKE PAYS FAR HIGHER WINS. THE COUNTER SHOWS HOW MANY ARE LEFT."},
      {'E', "SERIES LAMPS COLLECT WINS OF A KIND. A FULL SERIES PAYS A BONUS."}}},
    {"THE COMPETITION",
     {{'T', "ON A DISC MACHINE THE COMPETITION STARTS WITH 25 STAKES IN THE MACHINE. NO MONEY CAN BE "
            "ADDED, EVERY WIN RAISES YOUR POINTS."},
      {'E', "PAYING OUT ENDS IT. PRESS SPACE AFTER THE INTRO."}}},
    {"LIKELIHOOD",
     {{'T', "CLICK THE DISCS TO SET A COMBINATION. ITS PROFIT IS SHOWN BELOW."},
      {'T', "START CALCULATIONS PLAYS UNTIL SUCH A COMBINATION COMES UP. TEN RUNS GIVE THE CHANCE AS 1 IN "
            "N."}}},
    {"SIMULATION",
     {{'T', "THE MACHINE PLAYS 1000 GAMES ON ITS OWN, WITHOUT YOUR MONEY. BACK RESTORES IT."},
      {'T', ""},
      {'E', "GOOD LUCK!"}}},
};

// The umlauts are written as hex escapes, one byte each. Such an escape swallows all hex digits
// that follow it, so where the next letter is A to F the literal is split, as in "ZUR\xDC" "CK";
// joined, the C would become part of the escape. The sections run in the same order as the English
// ones, but nothing here compares the two tables. DIE TASTEN fills its page exactly: five key
// lines, a blank and one line of text.
const std::vector<TSection> ManualDe = {
    {"ANLEITUNG",
     {{'T', "ZUFALLSKISTE 2 SIMULIERT DEUTSCHE WANDAUTOMATEN ZWEIER FAMILIEN:"},
      {'E', "HEBELAUTOMATEN MIT WALZEN UND HEBEL,"},
      {'E', "SCHEIBENAUTOMATEN MIT SCHEIBEN ODER WALZEN."}}},
    {"DER ANFANG",
     {{'T', "W\xC4HLEN SIE EINEN AUTOMATEN UND SPIEL STARTEN."},
      {'T', "WERFEN SIE GELD EIN UND SPIELEN SIE. F12 ZAHLT DAS GUTHABEN AUS, ESC F\xDCHRT ZUR\xDC"
            "CK ZUM MEN\xDC."}}},
    {"DIE TASTEN",
     {{'K', "F1 - F5: GELD EINWERFEN"},
      {'K', "LEERTASTE: START, STOP"},
      {'K', "RETURN: EINSATZ \xC4NDERN"},
      {'K', "F12: GUTHABEN AUSZAHLEN"},
      {'K', "ESC: ZUR\xDC"
            "CK ZUM MEN\xDC"},
      {'T', ""},
      {'T', "DIE MAUS DR\xDC"
            "CKT TASTEN."}}},
    {"DIE KAMERA",
     {{'K', "CURSORTASTEN: KAMERA"},
      {'K', "BILD HOCH / RUNTER: ZOOM"},
      {'K', "F9: KAMERA NACH VORN"},
      {'T', ""},
      {'T', "DIE KAMERA BEH\xC4LT IHREN PLATZ F\xDCR JEDEN AUTOMATEN."}}},
    {"M\xDCNZEN UND EINSATZ",
     {{'T', "JEDE M\xDCNZE KOMMT AUF DAS GUTHABEN, JEDES SPIEL NIMMT SEINEN EINSATZ. MEHR EINSATZ "
            "VERVIELFACHT DEN GEWINN."},
      {'T', "DIE F-TASTEN WERFEN JE NACH AUTOMAT ANDERE M\xDCNZEN EIN:"},
      {'E', "FUNKELFUCHS: F1 BIS F5 WERFEN 1 BIS 5 EINS\xC4TZE EIN, EIN KLICK AUF DEN M\xDCNZSCHLITZ 4. "
            "RETURN ODER DIE M\xDCNZE STELLT DEN EINSATZ: 0,10 BIS 1,00."},
      {'E', "MESSINGKRONE HAT KEIN GUTHABEN: JEDES SPIEL NIMMT EINE M\xDCNZE ZU 0,10 ODER 0,50, "
            "GEW\xC4HLT MIT RETURN. GEWINNE FALLEN IN DIE SCHALE."},
      {'E', "RAUSCHGOLD: F1 BIS F5 WERFEN 1 BIS 5 EINS\xC4TZE EIN, EIN KLICK AUF DEN M\xDCNZSCHLITZ 4. "
            "RETURN ODER DIE M\xDCNZE STELLT DEN EINSATZ: 1,00, 2,00 ODER 3,00."},
      {'E', "TAUSENDSTERN: F1 0,10, F2 0,50, F3 1,00, F4 ODER EIN KLICK AUF DEN M\xDCNZSCHLITZ 2,00, F5 "
            "5,00. EIN SPIEL KOSTET 0,20."},
      {'E', "HONIGWALZE, KLEEBLATT, SILBERTALER UND ZUCKERRAD NEHMEN DIE M\xDCNZEN WIE TAUSENDSTERN, UND "
            "EIN SPIEL KOSTET AUCH DORT 0,20."},
      {'E', "ZINNKRUG HAT KEIN GUTHABEN UND KEINE TASTEN: JEDES SPIEL NIMMT EINE M\xDCNZE ZU 0,10, "
            "GEWINNE FALLEN IN DIE SCHALE. GESPIELT WIRD MIT DEM HEBEL."}}},
    {"HEBELAUTOMATEN",
     {{'T', "ZIEHEN SIE DEN HEBEL MIT DER LEERTASTE ODER EINEM KLICK. DIE WALZEN HALTEN NACHEINANDER, ES "
            "Z\xC4HLEN DIE SYMBOLE AUF DER GEWINNLINIE."},
      {'E', "HALTEN: EIN KLICK AUF DIE TASTE UNTER EINER WALZE H\xC4LT SIE IM N\xC4"
            "CHSTEN SPIEL FEST. MANCHE AUTOMATEN ERLAUBEN DAS NUR NACH EINEM SPIEL OHNE GEWINN."}}},
    {"NACHSTARTS",
     {{'T', "NACH MANCHEN SPIELEN GIBT ES NACHSTARTS: HOCH ODER RUNTER DREHT EINE WALZE UM EIN SYMBOL, SO "
            "OFT DIE LAMPEN ES ZEIGEN. ENDE BEH\xC4LT DAS BILD."}}},
    {"DIE RISIKOLEITER",
     {{'T', "EIN GEWINN KANN AUF DIE LEITER. SOLANGE DIE LAMPEN BLINKEN, VERDOPPELT RISIKO IHN ODER "
            "VERLIERT IHN. DIE ANDERE TASTE NIMMT IHN."},
      {'E', "DER H\xD6"
            "CHSTE EINSATZ SPIELT UM DEN JACKPOT."}}},
    {"SCHEIBENAUTOMATEN",
     {{'T', "EIN SPIEL STARTET VON SELBST, SOBALD DAS GUTHABEN DEN EINSATZ DECKT. DIE SCHEIBEN HALTEN "
            "LINKS, RECHTS, DANN MITTE."},
      {'E', "EINE LEUCHTENDE STOPTASTE H\xC4LT SIE FR\xDCHER."}}},
    {"DIE RISIKOLEITER",
     {{'T', "EIN GEWINN LEUCHTET AUF DER LEITER. SOLANGE SIE BLINKT, STEIGT RISIKO EINE STUFE ODER F\xC4LLT "
            "AUF NICHTS. DIE ANDERE TASTE NIMMT IHN."},
      {'E', "OBEN WINKEN SONDERSPIELE."}}},
    {"SONDERSPIELE",
     {{'T', "IN SONDERSPIELEN BRINGT DER GLEICHE EINSATZ VIEL H\xD6HERE GEWINNE."},
      {'T', ""},
      {'E', "SERIENLAMPEN SAMMELN GLEICHE GEWINNE. EINE VOLLE SERIE ZAHLT IHREN BONUS."}}},
    {"DAS TURNIER",
     {{'T', "AM SCHEIBENAUTOMATEN BEGINNT DAS TURNIER MIT 25 EINS\xC4TZEN. JEDER GEWINN Z\xC4HLT PUNKTE."},
      {'E', "AUSZAHLEN BEENDET ES. LEERTASTE NACH DER EINLEITUNG."}}},
    {"WAHRSCHEINLICHKEIT",
     {{'T', "STELLEN SIE MIT KLICKS AUF DIE SCHEIBEN EINE KOMBINATION."},
      {'T', "BERECHNUNGEN STARTEN SPIELT BIS ZU SO EINER KOMBINATION. ZEHN L\xC4UFE ERGEBEN DIE CHANCE."}}},
    {"SIMULATION",
     {{'T', "DER AUTOMAT SPIELT 1000 SPIELE SELBST, OHNE IHR GELD. ZUR\xDC"
            "CK STELLT IHN WIEDER HER."},
      {'T', ""},
      {'E', "VIEL GL\xDC"
            "CK!"}}},
};

// The eleven key lines are separate paragraphs and fall seven and four onto two pages, so adding
// or removing one moves the page break for all behind it. The first section runs to two pages and
// the last has one, which makes six pages and a file of 3 + 48 lines.
const std::vector<TSection> CreditsEn = {
    {"CREDITS",
     {{'T', "ZUFALLSKISTE 2 WAS MADE BY ITS TEAM."},
      {'E', "PROGRAM, MACHINES, PICTURES, SOUNDS AND MUSIC ARE MADE FROM CODE."},
      {'T', "THANKS TO THE AUTHORS OF THE LIBRARIES ON THE NEXT PAGES."}}},
    {"LIBRARIES",
     {{'K', "SDL2: ZLIB LICENCE"},
      {'K', "LIBOGG, LIBVORBIS: BSD"},
      {'K', "(XIPH.ORG) LICENCE"},
      {'K', "MESA 3D / OPENGL: MIT"},
      {'K', "STB_IMAGE, STB_TRUETYPE:"},
      {'K', "PUBLIC DOMAIN OR MIT"},
      {'K', "DEJAVU FONTS: LICENCE"},
      {'K', "OF BITSTREAM VERA"},
      {'K', "GOOGLETEST: BSD 3-CLAUSE"},
      {'K', "GOOGLE BENCHMARK: APACHE"},
      {'K', "LICENCE 2.0"},
      {'T', ""},
      {'T', "THE LICENCE TEXTS COME WITH THE PACKAGES OF THESE LIBRARIES."}}},
    {"THANK YOU", {{'T', ""}, {'N', "THANK YOU FOR PLAYING!"}}},
};

// Wraps to the same six pages as the English text. The page breaks follow from the length of the
// words, so a changed wording can alter the number of pages in one language alone.
const std::vector<TSection> CreditsDe = {
    {"CREDITS",
     {{'T', "ZUFALLSKISTE 2 STAMMT VON SEINEM TEAM."},
      {'E', "PROGRAMM, AUTOMATEN, BILDER, KL\xC4NGE UND MUSIK SIND AUS CODE ERZEUGT."},
      {'T', "DANK AN DIE AUTOREN DER BIBLIOTHEKEN AUF DEN N\xC4"
            "CHSTEN SEITEN."}}},
    {"BIBLIOTHEKEN",
     {{'K', "SDL2: ZLIB-LIZENZ"},
      {'K', "LIBOGG, LIBVORBIS: BSD-"},
      {'K', "LIZENZ (XIPH.ORG)"},
      {'K', "MESA 3D / OPENGL: MIT"},
      {'K', "STB_IMAGE, STB_TRUETYPE:"},
      {'K', "GEMEINFREI ODER MIT"},
      {'K', "DEJAVU-SCHRIFTEN: LIZENZ"},
      {'K', "BITSTREAM VERA"},
      {'K', "GOOGLETEST: BSD 3-CLAUSE"},
      {'K', "GOOGLE BENCHMARK: APACHE"},
      {'K', "LIZENZ 2.0"},
      {'T', ""},
      {'T', "DIE LIZENZTEXTE LIEGEN DEN PAKETEN DIESER BIBLIOTHEKEN BEI."}}},
    {"VIELEN DANK", {{'T', ""}, {'N', "DANKE F\xDCR IHR SPIEL!"}}},
};

// Writes three files for each of the three texts. InfoFile runs before the write it feeds, so a
// text that breaks a rule throws before its own file is written, though files ahead of it have
// already been handed to the writer.
void Generate(datagen::DataWriter &W) {
  struct Text {
    const char *Stem;
    // Pointers to the tables above, which live as long as the program, so nothing is copied.
    const std::vector<TSection> *En, *De;
  } Texts[] = {{"PROGRAM", &ProgramEn, &ProgramDe},
               {"MANUAL", &ManualEn, &ManualDe},
               {"CREDITS", &CreditsEn, &CreditsDe}};
  for (const Text &T : Texts) {
    const std::string Base = std::string("INFOS\\") + T.Stem;
    W.WriteTextList(Base + "0.TXT", InfoFile(Base + "0.TXT", *T.En));
    W.WriteTextList(Base + "1.TXT", InfoFile(Base + "1.TXT", *T.De));
    // The fallback is laid out again from the English table, so its lines match those of the file
    // with digit 0; only the name in error messages differs.
    W.WriteTextList(Base + ".TXT", InfoFile(Base + ".TXT", *T.En));
  }
}

// Stands behind the text tables on purpose of order: objects at this level are built from top to
// bottom within a source file, so the tables are complete by the time Generate is registered.
datagen::Registration Reg("infos", 45, Generate);

} // namespace
