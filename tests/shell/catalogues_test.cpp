// The three text catalogues against the program's keyed texts: every text
// has its entry in each, in the same order, in the agreed form; each
// compiled catalogue is built into the program and loads.
#include "shell/uTextCatalogue.h"

#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One block of a .po file. HasContext is kept apart from Context so that an absent msgctxt differs
// from an empty one; the form check below needs that difference.
struct TPoEntry {
    std::string Key;
    bool HasContext = false;
    std::string Context;
    std::string Id;
    std::string Str;
    bool Fuzzy = false;
};

// Header is the msgstr of the first block. Entries keep the order of the file, which the sorting
// and sequence checks rely on.
struct TPoFile {
    std::string Header;
    std::vector<TPoEntry> Entries;
};

// Expects the text from its opening to its closing quote with nothing after it: the first and last
// characters are cut off without a look. An empty string would make substr throw.
std::string Unescape(const std::string& quoted)
{
    std::string out;
    const std::string body = quoted.substr(1, quoted.size() - 2);
    for (std::size_t i = 0; i < body.size(); ++i) {
        // A backslash at the very end has no character after it to escape and is kept as it is.
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char c = body[++i];
        // Backslash and n become a line break; a character without a special meaning stands for
        // itself, so an escaped quote gives a quote and a doubled backslash gives one.
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Reads a catalogue block by block, with blank lines as the separators. If the file can't be
// opened, the test is marked as failed but goes on with an empty header and no entries.
TPoFile ReadPo(const std::string& code)
{
    TPoFile file;
    std::ifstream in(std::string(BRENLO_TEST_SUPPORT_DIR) + "/../../resources/i18n/Brenlo." + code + ".po");
    EXPECT_TRUE(in.good()) << code;
    std::string line;
    TPoEntry entry;
    // The field that a following line of bare quoted text continues. It points into entry, so it
    // is cleared whenever a block ends.
    std::string* last = nullptr;
    bool header = true;
    // Ends a block. The first one is taken as the header whatever it holds, so a blank line at the
    // top of the file would leave the header empty. Later blocks with neither key nor msgid, as
    // two blank lines in a row produce, are dropped.
    const auto finish = [&] {
        if (header)
            file.Header = entry.Str;
        else if (!entry.Key.empty() || !entry.Id.empty())
            file.Entries.push_back(entry);
        header = false;
        entry = TPoEntry();
        last = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (line.rfind("#: ", 0) == 0) {
            // The whole rest of the line is the key, so a block carries one key; with several such
            // lines the last counts.
            entry.Key = line.substr(3);
        } else if (line.rfind("#,", 0) == 0) {
            entry.Fuzzy = entry.Fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line.rfind("msgctxt ", 0) == 0) {
            entry.HasContext = true;
            entry.Context = Unescape(line.substr(8));
            last = &entry.Context;
        } else if (line.rfind("msgid ", 0) == 0) {
            // A long text may start as an empty msgid followed by quoted lines: "" then "ab" then
            // "cd" gives abcd, because each further line is appended through last.
            entry.Id = Unescape(line.substr(6));
            last = &entry.Id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            entry.Str = Unescape(line.substr(7));
            last = &entry.Str;
        } else if (line[0] == '"' && last) {
            *last += Unescape(line);
        }
    }
    // The last block may end with the file instead of a blank line. If it was already stored, the
    // entry is empty here and is dropped.
    finish();
    return file;
}

// The codes appear in the names of both the .po and the .qm files. "de" is also the reference for
// the key sequence and for the language names.
const char* const Codes[] = {"de", "en", "zh"};

// Lower case, at least two dot-separated parts of letters, digits and
// underscores, the first starting with a letter.
bool KeyForm(const std::string& key)
{
    if (key.empty() || key.front() < 'a' || key.front() > 'z' || key.find('.') == std::string::npos)
        return false;
    char previous = '.';
    for (const char c : key) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        // A dot is accepted only after a character that is not a dot, so "a.b" passes and "a..b"
        // fails at its second dot.
        if (!word && !(c == '.' && previous != '.'))
            return false;
        previous = c;
    }
    // A trailing dot would leave an empty last part, so "a." is refused here.
    return previous != '.';
}

TEST(Catalogues, EveryKeyedTextHasItsEntryInEachCatalogueInTheAgreedForm)
{
    std::map<std::string, std::string> texts;
    // How many keys share one German text. The German text is the msgid, and gettext tells entries
    // with equal msgid apart only by their msgctxt.
    std::map<std::string, int> germanCount;
    for (const TKeyedText& t : uTextCatalogue::AllTexts()) {
        texts[t.Key] = t.German;
        ++germanCount[t.German];
    }
    std::map<std::string, TPoFile> files;
    for (const char* code : Codes)
        files[code] = ReadPo(code);

    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const TPoFile& po = files[code];
        EXPECT_NE(po.Header.find("Content-Type: text/plain; charset=UTF-8\n"), std::string::npos);
        EXPECT_NE(po.Header.find(std::string("Language: ") + code + "\n"), std::string::npos);
        std::set<std::string> seen;
        // Collects surplus and missing keys, so that one failure lists all of them for the
        // catalogue.
        std::ostringstream problems;
        for (const TPoEntry& e : po.Entries) {
            seen.insert(e.Key);
            const auto it = texts.find(e.Key);
            if (it == texts.end()) {
                problems << "surplus " << code << " " << e.Key << " \"" << e.Id << "\"\n";
                // The checks below read it->second, which doesn't exist for an unknown key.
                continue;
            }
            EXPECT_TRUE(KeyForm(e.Key)) << e.Key;
            EXPECT_EQ(e.Id, it->second) << e.Key;
            EXPECT_FALSE(e.Str.empty()) << e.Key;
            EXPECT_FALSE(e.Fuzzy) << e.Key;
            // If two keys have the same German text, both entries need a msgctxt, and it must
            // equal their key. An entry whose text is used once must have none.
            EXPECT_EQ(e.HasContext, germanCount[e.Id] > 1) << e.Key << ": msgctxt exactly for shared German texts";
            if (e.HasContext) {
                EXPECT_EQ(e.Context, e.Key);
            }
            // The German catalogue translates each text to itself.
            if (std::string(code) == "de") {
                EXPECT_EQ(e.Str, e.Id) << e.Key;
            }
        }
        for (const auto& [key, german] : texts)
            if (!seen.count(key))
                problems << "missing " << code << " " << key << " \"" << german << "\"\n";
        EXPECT_TRUE(problems.str().empty()) << problems.str();
        // Plain byte order of the keys: a dot sorts before digits, digits before the underscore,
        // and that before letters.
        EXPECT_TRUE(std::is_sorted(po.Entries.begin(), po.Entries.end(),
                                   [](const TPoEntry& a, const TPoEntry& b) { return a.Key < b.Key; }));
    }
    // The same sequence of keys in all three.
    for (const char* code : {"en", "zh"}) {
        // Stops the test on different sizes, as the loop below uses one index for both lists.
        ASSERT_EQ(files[code].Entries.size(), files["de"].Entries.size()) << code;
        for (std::size_t i = 0; i < files["de"].Entries.size(); ++i)
            EXPECT_EQ(files[code].Entries[i].Key, files["de"].Entries[i].Key) << code << " entry " << i;
    }
}

// Maps key to msgstr. The file is read anew on each call, and header or flags are not looked at.
std::map<std::string, std::string> Translations(const std::string& code)
{
    std::map<std::string, std::string> map;
    for (const TPoEntry& e : ReadPo(code).Entries)
        map[e.Key] = e.Str;
    return map;
}

TEST(Catalogues, TheGivenRowsAndTheEnglishHelpInChinese)
{
    struct Row {
        const char* key;
        const char* en;
        const char* zh;
    };
    const Row rows[] = {
        {"ulangstrings.stabrun", "Run", "运行"},
        {"ulangstrings.stabedit", "Edit", "调试"},
        {"ulangstrings.stabcons", "Console", "端口"},
        {"ulangstrings.stabterm", "Terminal", "终瑞"},
        {"ulangstrings.stabinterf", "Interface", "接口"},
        {"ulangstrings.sbuttonconnect", "Connect", "连接"},
        {"ulangstrings.sbuttoninstopt", "Optical instr.", "视觉仪器"},
        {"ulangstrings.sbuttonvalreset", "Clear values", "扫除价值"},
        {"ulangstrings.sok", "Confirm", "确认"},
        {"ulangstrings.sabbrechen", "Close", "取消"},
        {"ulangstrings.sschliessen", "Close", "关闭"},
        {"ulangstrings.sglobaleeinst", "Global settings", "软件选项"},
        {"ufilehandling.sfilemsgopenerror", "Error while opening the file.", "发生错误在打开文件中。"},
        {"uglobalsettingsform.ssgausf", "Run mode", "运行表面"},
        {"tmainform.menuitem_brinout.caption", "I/0-Channel", "出入通道"},
        {"tmainform.menuitem_settings.caption", "Settings", "选项"},
    };
    const auto en = Translations("en");
    const auto zh = Translations("zh");
    for (const Row& row : rows) {
        // A missing key makes at() throw, which fails the test instead of comparing with an empty
        // text.
        EXPECT_EQ(en.at(row.key), row.en) << row.key;
        EXPECT_EQ(zh.at(row.key), row.zh) << row.key;
    }
    // The Chinese catalogue carries the help texts in English, so both must be the same to the
    // letter.
    for (const char* help : {"ulangstrings.shelpcons", "ulangstrings.shelpterm", "ulangstrings.shelpinterf"})
        EXPECT_EQ(zh.at(help), en.at(help)) << help;
    for (const char* code : Codes)
        for (const char* name :
             {"tmainform.menuitem_de.caption", "tmainform.menuitem_en.caption", "tmainform.menuitem_zh.caption"})
            EXPECT_EQ(Translations(code).at(name), Translations("de").at(name)) << code;
}

TEST(Catalogues, EachCompiledCatalogueIsBuiltInAndLoads)
{
    for (const char* code : Codes) {
        const QString name = QStringLiteral(":/i18n/Brenlo.%1.qm").arg(QLatin1String(code));
        EXPECT_TRUE(QFile::exists(name)) << code;
        // A new translator for each code, so that a catalogue loaded earlier can't hide one that
        // fails.
        QTranslator translator;
        EXPECT_TRUE(translator.load(name)) << code;
        // A file can load and still hold no translations, hence the separate check.
        EXPECT_FALSE(translator.isEmpty()) << code;
    }
}

} // namespace
