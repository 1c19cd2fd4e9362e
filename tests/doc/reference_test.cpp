// The routine reference (doc/en/*.txt) against the routine table: one entry for every routine,
// no entry for a routine that does not exist, and every entry complete; and the README's table of
// routines against the reference.
//
// The entries are $DOC$ ... $END$ blocks as Harbour's contrib libraries keep them: a line
// holding only a $SECTION$ tag opens a section, and the lines up to the next tag are its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <morv/routines.h>

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string where;  // file:line of its $DOC$
    std::map<std::string, std::string> sections;
    std::vector<std::string> problems;  // what the parse found wrong
};

std::string trim(const std::string &s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The section tags that Harbour's documentation tool knows.
const std::set<std::string> known_sections = {
    "TEMPLATE",      "NAME",     "ONELINER",    "CATEGORY", "SUBCATEGORY", "SYNTAX",
    "ARGUMENTS",     "RETURNS",  "DESCRIPTION", "DATALINK", "DATANOLINK",  "METHODSLINK",
    "METHODSNOLINK", "EXAMPLES", "TESTS",       "STATUS",   "COMPLIANCE",  "PLATFORMS",
    "FILES",         "TAGS",     "SEEALSO",     "AUTHOR",   "END"};

// What every routine's entry holds, each with some text.
const std::vector<std::string> required_sections = {
    "NAME", "CATEGORY", "ONELINER", "SYNTAX", "ARGUMENTS", "RETURNS", "DESCRIPTION", "EXAMPLES"};

// A $DOC$ block opens with "$DOC$" (after "/*" in a comment); a section with "$TAG$" alone.
std::vector<Entry> parse(const fs::path &file, std::vector<std::string> &problems) {
    std::vector<Entry> entries;
    std::ifstream in(file);
    const std::regex tag(R"(^\s*(?:/\*\s*)?\$([A-Z]+)\$\s*$)");
    std::string line, section;
    Entry *open = nullptr;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string at = file.filename().string() + ":" + std::to_string(number);
        std::smatch m;
        if (!std::regex_match(line, m, tag)) {
            if (open != nullptr && !section.empty())
                open->sections[section] += trim(line) + "\n";
            else if (open != nullptr && !trim(line).empty())
                open->problems.push_back(at + ": text before the first section");
            continue;
        }
        const std::string name = m[1];
        if (name == "DOC") {
            if (open != nullptr) problems.push_back(at + ": $DOC$ inside an open block");
            entries.push_back({at, {}, {}});
            open = &entries.back();
            section.clear();
        } else if (open == nullptr) {
            problems.push_back(at + ": $" + name + "$ outside a $DOC$ block");
        } else if (name == "END") {
            open = nullptr;
        } else if (!known_sections.contains(name)) {
            open->problems.push_back(at + ": unknown section $" + name + "$");
        } else if (open->sections.contains(name)) {
            open->problems.push_back(at + ": a second $" + name + "$");
        } else {
            section = name;
            open->sections[name];
        }
    }
    if (open != nullptr) problems.push_back(open->where + ": $DOC$ without $END$");
    return entries;
}

struct Reference {
    std::vector<Entry> entries;
    std::vector<std::string> problems;
};

const Reference &reference() {
    static const Reference r = [] {
        Reference loaded;
        std::vector<fs::path> files;
        for (const auto &f : fs::directory_iterator(MORV_DOC_DIR))
            if (f.path().extension() == ".txt") files.push_back(f.path());
        std::sort(files.begin(), files.end());
        for (const fs::path &f : files) {
            std::vector<Entry> found = parse(f, loaded.problems);
            if (found.empty()) loaded.problems.push_back(f.filename().string() + ": no entry");
            loaded.entries.insert(loaded.entries.end(), found.begin(), found.end());
        }
        return loaded;
    }();
    return r;
}

std::vector<std::string> routine_names() {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.emplace_back(table[i].name);
    return names;
}

bool is_document(const Entry &e) {
    return e.sections.contains("TEMPLATE") && trim(e.sections.at("TEMPLATE")) == "Document";
}

// An entry's name as written, "CA()", without the parentheses.
std::string routine_of(const Entry &e) {
    std::string name = trim(e.sections.contains("NAME") ? e.sections.at("NAME") : "");
    if (name.size() > 2 && name.ends_with("()")) name.resize(name.size() - 2);
    return name;
}

TEST(Reference, ParsesIntoWholeBlocks) {
    const Reference &r = reference();
    EXPECT_FALSE(r.entries.empty()) << "no entries in " << MORV_DOC_DIR;
    for (const std::string &p : r.problems) ADD_FAILURE() << p;
    for (const Entry &e : r.entries)
        for (const std::string &p : e.problems) ADD_FAILURE() << p;
}

TEST(Reference, EveryRoutineHasExactlyOneEntry) {
    std::map<std::string, int> entries_of;
    for (const Entry &e : reference().entries)
        if (!is_document(e)) ++entries_of[routine_of(e)];
    for (const std::string &name : routine_names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entries_of[name], 1) << "entries whose $NAME$ is " << name << "()";
    }
}

TEST(Reference, EveryEntryNamesARoutine) {
    const std::vector<std::string> names = routine_names();
    for (const Entry &e : reference().entries) {
        SCOPED_TRACE(e.where);
        const std::string name = trim(e.sections.contains("NAME") ? e.sections.at("NAME") : "");
        EXPECT_EQ(std::count(name.begin(), name.end(), '\n'), 0) << "one name a block: " << name;
        if (is_document(e)) {
            // A page of text for every entry, not a routine's entry.
            EXPECT_EQ(trim(e.sections.at("CATEGORY")), "Document");
            continue;
        }
        EXPECT_TRUE(name.ends_with("()")) << name << " is written as NAME()";
        EXPECT_NE(std::find(names.begin(), names.end(), routine_of(e)), names.end())
            << name << " is no routine of the routine table";
    }
}

TEST(Reference, EveryEntryHasTheRequiredSections) {
    for (const Entry &e : reference().entries) {
        if (is_document(e)) continue;
        SCOPED_TRACE(e.where + " " + routine_of(e));
        for (const std::string &s : required_sections)
            EXPECT_FALSE(e.sections.contains(s) ? trim(e.sections.at(s)).empty() : true)
                << "$" << s << "$ is missing or empty";
    }
}

// The syntax calls the routine by its name, and every argument it shows (with its @ when it is
// passed by reference) is described under $ARGUMENTS$.
TEST(Reference, SyntaxAndArgumentsAgree) {
    const std::regex argument(R"(@?<[^<>]+>)");
    for (const Entry &e : reference().entries) {
        if (is_document(e) || !e.sections.contains("SYNTAX") || !e.sections.contains("ARGUMENTS"))
            continue;
        SCOPED_TRACE(e.where + " " + routine_of(e));
        const std::string syntax = trim(e.sections.at("SYNTAX"));
        EXPECT_TRUE(syntax.starts_with(routine_of(e) + "(")) << syntax;
        const std::string &arguments = e.sections.at("ARGUMENTS");
        for (std::sregex_iterator it(syntax.begin(), syntax.end(), argument), end; it != end; ++it)
            EXPECT_NE(arguments.find(it->str()), std::string::npos)
                << it->str() << " of the syntax is not described under $ARGUMENTS$";
    }
}

TEST(Reference, SeeAlsoNamesDocumentedRoutines) {
    std::set<std::string> documented;
    for (const Entry &e : reference().entries) documented.insert(routine_of(e));
    const std::regex call(R"(([A-Z_][A-Z0-9_]*)\(\))");
    for (const Entry &e : reference().entries) {
        if (!e.sections.contains("SEEALSO")) continue;
        SCOPED_TRACE(e.where + " " + routine_of(e));
        const std::string &see = e.sections.at("SEEALSO");
        for (std::sregex_iterator it(see.begin(), see.end(), call), end; it != end; ++it)
            EXPECT_TRUE(documented.contains((*it)[1].str())) << (*it)[1].str() << "() has no entry";
    }
}

// Text with every run of white space, line ends included, as one space, and none at either end.
std::string one_line(const std::string &s) {
    std::istringstream words(s);
    std::string out;
    for (std::string w; words >> w;) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The README's table of routines: one row for every routine of the routine table, and none for
// anything else, each with its entry's $ONELINER$ word for word.
TEST(Readme, TableOfRoutinesGivesEachEntrysOneLine) {
    std::ifstream in(MORV_README);
    ASSERT_TRUE(in) << MORV_README;
    const std::regex row(R"(^\| `([A-Z_][A-Z0-9_]*)` \| (.*) \|\s*$)");
    std::map<std::string, std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) rows[m[1].str()].push_back(one_line(m[2].str()));
    }
    std::map<std::string, std::string> oneliners;
    for (const Entry &e : reference().entries)
        if (!is_document(e) && e.sections.contains("ONELINER"))
            oneliners[routine_of(e)] = one_line(e.sections.at("ONELINER"));
    const std::vector<std::string> names = routine_names();
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const auto found = rows.find(name);
        ASSERT_NE(found, rows.end()) << "README.md has no row | `" << name << "` | ... |";
        ASSERT_EQ(found->second.size(), 1u) << "rows for " << name;
        EXPECT_EQ(found->second.front(), oneliners[name]) << "the row and the $ONELINER$ differ";
    }
    for (const auto &[name, lines] : rows)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << "README.md has a row for " << name << ", which is no routine";
}

}  // namespace
