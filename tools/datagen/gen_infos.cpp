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
// heading.
#include "datagen.h"
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The colours of the control digits 1, 2 and 3.
const uint32_t HeadingColor = 0xFFFFD040;  // gold
const uint32_t EmphasisColor = 0xFF60FF90; // green
const uint32_t KeyColor = 0xFFFFA050;      // orange

// Characters per line: the widest font's line then stays inside the middle
// of the menu page pictures at 800 pixels (a test measures it).
constexpr size_t LineChars = 27;
constexpr size_t PageLines = 8;

// One paragraph: its form (T text, E emphasis, N the darker info style,
// K a key line left-aligned at column 4, not wrapped) and its words; an
// empty T paragraph is a blank line.
struct TParagraph {
  char Form;
  const char *Text;
};
struct TSection {
  const char *Heading;
  std::vector<TParagraph> Paragraphs;
};

bool FontCharacter(char C) { return datagen::MenuFontCharacters().find(C) != std::string::npos; }

std::vector<std::string> Wrap(const std::string &Text) {
  std::vector<std::string> Lines;
  std::string Line;
  size_t At = 0;
  while (At < Text.size()) {
    size_t End = Text.find(' ', At);
    if (End == std::string::npos) End = Text.size();
    const std::string Word = Text.substr(At, End - At);
    At = End + 1;
    if (Word.empty()) continue;
    if (!Line.empty() && Line.size() + 1 + Word.size() > LineChars) {
      Lines.push_back(Line);
      Line.clear();
    }
    Line += (Line.empty() ? "" : " ") + Word;
  }
  Lines.push_back(Line);
  return Lines;
}

TStringList InfoFile(const std::string &Name, const std::vector<TSection> &Sections) {
  TStringList L;
  for (uint32_t C : {HeadingColor, EmphasisColor, KeyColor})
    L.push_back(std::to_string(int32_t(C)));
  auto Check = [&Name](const std::string &Text) {
    if (Text.size() > LineChars) throw std::runtime_error(Name + ": line too long: " + Text);
    for (char C : Text)
      if (!FontCharacter(C)) throw std::runtime_error(Name + ": character the font lacks in: " + Text);
  };
  for (const TSection &S : Sections) {
    Check(S.Heading);
    // The section's screen pages below its heading: a paragraph that does
    // not fit the rest of a page begins the next one, unless it is longer
    // than a page itself.
    std::vector<TStringList> Pages(1);
    for (const TParagraph &P : S.Paragraphs) {
      const char *Prefix = P.Form == 'T' ? "-4 " : P.Form == 'E' ? "-2 " : P.Form == 'N' ? "-5 " : "E3 ";
      if (P.Form != 'T' && P.Form != 'E' && P.Form != 'N' && P.Form != 'K')
        throw std::runtime_error(Name + ": unknown form");
      const std::vector<std::string> Lines = P.Form == 'K' ? std::vector<std::string>{P.Text} : Wrap(P.Text);
      if (!Pages.back().empty() && Pages.back().size() + Lines.size() > PageLines - 1 &&
          Lines.size() <= PageLines - 1)
        Pages.emplace_back();
      for (const std::string &Line : Lines) {
        Check(Line);
        if (Pages.back().size() == PageLines - 1) Pages.emplace_back();
        Pages.back().push_back(Prefix + Line);
      }
    }
    for (TStringList &Page : Pages) {
      L.push_back(std::string("-1 ") + S.Heading);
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
const std::vector<TSection> ProgramDe = {
    {"ZUFALLSKISTE 2",
     {{'T', "DER AUTOMATEN-SIMULATOR"},
      {'T', ""},
      {'E', "VERSION"},
      {'T', ""},
      {'T', "DEUTSCHE WANDAUTOMATEN IN 3-D ZUM SPIELEN, BERECHNEN UND SIMULIEREN."}}}};

const std::vector<TSection> ManualEn = {
    {"MANUAL",
     {{'T', "ZUFALLSKISTE 2 SIMULATES GERMAN WALL SLOT MACHINES OF TWO FAMILIES:"},
      {'E', "LEVER MACHINES WITH REELS AND A LEVER,"},
      {'E', "DISC MACHINES WITH THREE TURNING DISCS."},
      {'T', "CHOOSE A MACHINE ON THE MACHINE PAGE AND PLAY IT WITH START GAME."}}},
    {"THE KEYS",
     {{'K', "F1 - F5: INSERT A COIN"},
      {'K', "SPACE: START, STOP A DISC"},
      {'K', "RETURN: CHANGE THE BET"},
      {'K', "F12: PAY OUT THE CREDIT"},
      {'K', "CURSOR KEYS: TURN CAMERA"},
      {'K', "PAGE UP / DOWN: ZOOM"},
      {'K', "F9: CAMERA TO THE FRONT"},
      {'K', "ESC: BACK TO THE MENU"}}},
    {"COINS AND BETS",
     {{'T', "EVERY COIN GOES ONTO THE CREDIT, AND EACH GAME TAKES ITS STAKE FROM IT. ON A LEVER MACHINE "
            "YOU CHOOSE THE BET WITH RETURN OR A CLICK ON THE BET COIN: A HIGHER BET MULTIPLIES EVERY WIN. "
            "WITHOUT A CREDIT DISPLAY THE WINS FALL AS COINS INTO THE TRAY."}}},
    {"LEVER MACHINES",
     {{'T', "PULL THE LEVER WITH SPACE OR A CLICK. THE REELS STOP ONE AFTER THE OTHER, AND THE SYMBOLS "
            "ON THE WIN LINE COUNT."},
      {'E', "HOLD: CLICK THE KEY BELOW A REEL, AND IT STAYS AS IT IS IN THE NEXT GAME."},
      {'T', "SOME MACHINES OFFER HOLDS ONLY AFTER A GAME WITHOUT A WIN."}}},
    {"NUDGES",
     {{'T', "AFTER SOME GAMES THE MACHINE OFFERS NUDGES: NUDGE UP OR NUDGE DOWN TURNS A REEL BY ONE "
            "SYMBOL, AS OFTEN AS THE LAMPS SHOW. END NUDGE KEEPS WHAT STANDS. ON SOME MACHINES A WIN ENDS "
            "THE NUDGING AT ONCE."}}},
    {"THE GAMBLE LADDER",
     {{'T', "A WIN OF A LEVER MACHINE MAY ENTER ITS LADDER. WHILE THE LAMPS BLINK, THE RISK KEY DOUBLES "
            "THE WIN OR LOSES IT, AND THE OTHER KEY COLLECTS IT. AT THE HIGHEST BET THE JACKPOT SIGN PAYS "
            "THE GROWING JACKPOT."}}},
    {"DISC MACHINES",
     {{'T', "A GAME STARTS BY ITSELF AS SOON AS THE CREDIT COVERS THE STAKE. THE DISCS STOP LEFT, RIGHT, "
            "THEN IN THE MIDDLE. SPACE OR A CLICK ON A LIT STOP KEY STOPS THE RUNNING DISC EARLIER. THE "
            "WIN PLAN ON THE FRONT SHOWS WHAT EACH COMBINATION PAYS."}}},
    {"THE RISK LADDER",
     {{'T', "A WIN LIGHTS ITS STEP ON THE LADDER. WHILE IT BLINKS, RISK CLIMBS ONE STEP OR FALLS TO "
            "NOTHING, AND THE OTHER KEY TAKES THE WIN. THE HIGH STEPS PAY SPECIAL GAMES INSTEAD OF MONEY. "
            "THE RUNNING LIGHT STOPS ON A PRIZE WHEN IT RUNS."}}},
    {"SPECIAL GAMES",
     {{'T', "IN SPECIAL GAMES THE SAME STAKE PAYS FAR HIGHER WINS. THE COUNTER ON THE FRONT SHOWS HOW "
            "MANY ARE LEFT. SERIES LAMPS COLLECT WINS OF A KIND: A FULL SERIES PAYS ITS BONUS AND GOES OUT "
            "AGAIN."}}},
    {"THE COMPETITION",
     {{'T', "ON A DISC MACHINE THE COMPETITION STARTS WITH 25 STAKES IN THE MACHINE. NO MONEY CAN BE "
            "ADDED. EVERY WIN RAISES YOUR POINTS, AND PAYING OUT ENDS THE GAME. THE BEST SCORE IS KEPT AS "
            "THE HISCORE WITH ITS DATE."},
      {'E', "PRESS SPACE AFTER THE INTRO."}}},
    {"LIKELIHOOD",
     {{'T', "THE CALCULATION OF LIKELIHOOD: CLICK THE DISCS TO SET A COMBINATION, ITS PROFIT IS SHOWN "
            "BELOW. START CALCULATIONS PLAYS AT FULL SPEED AND COUNTS THE GAMES UNTIL A COMBINATION OF THE "
            "SAME KIND COMES UP. TEN RUNS AND THEIR MEAN GIVE THE CHANCE AS 1 IN N."}}},
    {"SIMULATION",
     {{'T', "THE MACHINE PLAYS 1000 GAMES ON ITS OWN AT FULL SPEED, WITHOUT YOUR MONEY. THE PAGE SHOWS "
            "THE GAME NUMBER AND THE MONEY WON OR LOST. BACK RETURNS THE MACHINE TO ITS SAVED STATE."},
      {'T', ""},
      {'N', "GOOD LUCK!"}}},
};

const std::vector<TSection> ManualDe = {
    {"ANLEITUNG",
     {{'T', "ZUFALLSKISTE 2 SIMULIERT DEUTSCHE WANDAUTOMATEN ZWEIER FAMILIEN:"},
      {'E', "HEBELAUTOMATEN MIT WALZEN UND HEBEL,"},
      {'E', "SCHEIBENAUTOMATEN MIT DREI SCHEIBEN."},
      {'T', "W\xC4HLEN SIE AUF DER AUTOMATENSEITE EINEN AUTOMATEN UND SPIEL STARTEN."}}},
    {"DIE TASTEN",
     {{'K', "F1 - F5: GELD EINWERFEN"},
      {'K', "LEERTASTE: START, STOP"},
      {'K', "RETURN: EINSATZ \xC4NDERN"},
      {'K', "F12: GUTHABEN AUSZAHLEN"},
      {'K', "CURSORTASTEN: KAMERA"},
      {'K', "BILD HOCH / RUNTER: ZOOM"},
      {'K', "F9: KAMERA NACH VORN"},
      {'K', "ESC: ZUR\xDC"
            "CK ZUM MEN\xDC"}}},
    {"M\xDCNZEN UND EINSATZ",
     {{'T', "JEDE M\xDCNZE KOMMT AUF DAS GUTHABEN, JEDES SPIEL NIMMT SEINEN EINSATZ DAVON. AM "
            "HEBELAUTOMATEN W\xC4HLEN SIE DEN EINSATZ MIT RETURN ODER EINEM KLICK AUF DIE M\xDCNZE: EIN "
            "H\xD6HERER EINSATZ VERVIELFACHT JEDEN GEWINN. OHNE GUTHABENANZEIGE FALLEN DIE GEWINNE ALS "
            "M\xDCNZEN IN DIE SCHALE."}}},
    {"HEBELAUTOMATEN",
     {{'T', "ZIEHEN SIE DEN HEBEL MIT DER LEERTASTE ODER EINEM KLICK. DIE WALZEN HALTEN NACHEINANDER, ES "
            "Z\xC4HLEN DIE SYMBOLE AUF DER GEWINNLINIE."},
      {'E', "HALTEN: EIN KLICK AUF DIE TASTE UNTER EINER WALZE H\xC4LT SIE IM N\xC4"
            "CHSTEN SPIEL FEST."},
      {'T', "MANCHE AUTOMATEN ERLAUBEN DAS NUR NACH EINEM SPIEL OHNE GEWINN."}}},
    {"NACHSTARTS",
     {{'T', "NACH MANCHEN SPIELEN GIBT ES NACHSTARTS: HOCH ODER RUNTER DREHT EINE WALZE UM EIN SYMBOL, "
            "SO OFT DIE LAMPEN ES ZEIGEN. ENDE BEH\xC4LT DAS BILD. BEI MANCHEN AUTOMATEN ENDET EIN GEWINN "
            "DIE NACHSTARTS SOFORT."}}},
    {"DIE RISIKOLEITER",
     {{'T', "EIN GEWINN AM HEBELAUTOMATEN KANN AUF DIE LEITER. SOLANGE DIE LAMPEN BLINKEN, VERDOPPELT "
            "RISIKO DEN GEWINN ODER VERLIERT IHN, DIE ANDERE TASTE NIMMT IHN. BEIM H\xD6"
            "CHSTEN EINSATZ ZAHLT DAS SCHILD DEN WACHSENDEN JACKPOT."}}},
    {"SCHEIBENAUTOMATEN",
     {{'T', "EIN SPIEL STARTET VON SELBST, SOBALD DAS GUTHABEN DEN EINSATZ DECKT. DIE SCHEIBEN HALTEN "
            "LINKS, RECHTS, DANN IN DER MITTE. DIE LEERTASTE ODER EIN KLICK AUF EINE LEUCHTENDE STOPTASTE "
            "H\xC4LT DIE LAUFENDE FR\xDCHER. DER GEWINNPLAN ZEIGT, WAS JEDE KOMBINATION ZAHLT."}}},
    {"DIE RISIKOLEITER",
     {{'T', "EIN GEWINN LEUCHTET AUF DER LEITER. SOLANGE SIE BLINKT, STEIGT RISIKO EINE STUFE ODER F\xC4LLT "
            "AUF NICHTS, DIE ANDERE TASTE NIMMT DEN GEWINN. DIE OBEREN STUFEN ZAHLEN SONDERSPIELE STATT "
            "GELD. DAS LAUFLICHT H\xC4LT AUF EINEM PREIS, WENN ES L\xC4UFT."}}},
    {"SONDERSPIELE",
     {{'T', "IN SONDERSPIELEN BRINGT DER GLEICHE EINSATZ VIEL H\xD6HERE GEWINNE. DER Z\xC4HLER ZEIGT, WIE "
            "VIELE BLEIBEN. SERIENLAMPEN SAMMELN GLEICHE GEWINNE: EINE VOLLE SERIE ZAHLT IHREN BONUS UND "
            "ERLISCHT WIEDER."}}},
    {"DAS TURNIER",
     {{'T', "AM SCHEIBENAUTOMATEN BEGINNT DAS TURNIER MIT 25 EINS\xC4TZEN IM AUTOMATEN. GELD EINWERFEN "
            "GEHT NICHT. JEDER GEWINN ERH\xD6HT DIE PUNKTE, AUSZAHLEN BEENDET DAS SPIEL. DIE BESTE WERTUNG "
            "BLEIBT MIT DATUM ALS HISCORE."},
      {'E', "LEERTASTE NACH DER EINLEITUNG."}}},
    {"WAHRSCHEINLICHKEIT",
     {{'T', "KLICKEN SIE AUF DIE SCHEIBEN, UM EINE KOMBINATION ZU STELLEN, IHR GEWINN STEHT DARUNTER. "
            "BERECHNUNGEN STARTEN SPIELT MIT VOLLER GESCHWINDIGKEIT UND Z\xC4HLT DIE SPIELE BIS ZU EINER "
            "GLEICHARTIGEN KOMBINATION: ZEHN L\xC4UFE UND IHR MITTEL ERGEBEN DIE CHANCE ALS 1 ZU N."}}},
    {"SIMULATION",
     {{'T', "DER AUTOMAT SPIELT 1000 SPIELE SELBST MIT VOLLER GESCHWINDIGKEIT, OHNE IHR GELD. DIE SEITE "
            "ZEIGT DIE SPIELNUMMER UND DAS GEWONNENE ODER VERLORENE GELD. ZUR\xDC"
            "CK STELLT DEN AUTOMATEN WIEDER HER."},
      {'T', ""},
      {'N', "VIEL GL\xDC"
            "CK!"}}},
};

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

void Generate(datagen::DataWriter &W) {
  struct Text {
    const char *Stem;
    const std::vector<TSection> *En, *De;
  } Texts[] = {{"PROGRAM", &ProgramEn, &ProgramDe},
               {"MANUAL", &ManualEn, &ManualDe},
               {"CREDITS", &CreditsEn, &CreditsDe}};
  for (const Text &T : Texts) {
    const std::string Base = std::string("INFOS\\") + T.Stem;
    W.WriteTextList(Base + "0.TXT", InfoFile(Base + "0.TXT", *T.En));
    W.WriteTextList(Base + "1.TXT", InfoFile(Base + "1.TXT", *T.De));
    W.WriteTextList(Base + ".TXT", InfoFile(Base + ".TXT", *T.En));
  }
}

datagen::Registration Reg("infos", 45, Generate);

} // namespace
