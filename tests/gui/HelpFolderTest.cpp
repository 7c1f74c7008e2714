// Where the help pages are found: beside an installed program whatever prefix it was installed
// under, else in the sources for a program run from its build folder.

#include "services/Resources.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

TEST(HelpFolder, InstalledPagesBesideTheProgramComeFirst) {
    const ScratchFolder scratch("help");
    const wxString root = scratch.path;
    const wxString prefix = root + "/prefix", source = root + "/source/resources";
    wxFileName::Mkdir(prefix + "/bin", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(prefix + "/share/plexarapro/help", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(source + "/help", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + "/build", 0700, wxPATH_MKDIR_FULL);

    struct Case {
        wxString executable, sourceResources, expected;
    } cases[] = {
        // Installed under a prefix other than the configured one: its own pages, not the sources'.
        {prefix + "/bin/plexarapro", source, prefix + "/share/plexarapro/help"},
        // Run from the build folder: the sources' pages.
        {root + "/build/plexarapro", source, source + "/help"},
        // Neither: the configured place, which says what is missing.
        {root + "/build/plexarapro", root + "/gone", "/usr/local/share/plexarapro/help"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resources::HelpFolderFor(c.executable, c.sourceResources,
                                           "/usr/local/share/plexarapro"),
                  c.expected)
            << c.executable;
}
