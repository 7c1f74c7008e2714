// Replays every input the model reader's fuzz target keeps (tests/fuzz: its seed corpus and the
// inputs that once broke the reader) through the reader the program opens models with: each must
// leave a sound model, or be refused with the usual message and nothing else.

#include "ModelFileSupport.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/dir.h>

#include <algorithm>
#include <set>

using namespace modelfile_test;

namespace {

// The files of tests/fuzz/<folder>, in name order; none when the folder does not exist.
std::vector<wxString> KeptInputs(const char* folder) {
    std::vector<wxString> paths;
    const wxString dir = wxString(PLEXARA_FUZZ_INPUTS) + "/" + folder;
    if (!wxDir::Exists(dir))
        return paths;
    wxDir d(dir);
    wxString name;
    for (bool more = d.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = d.GetNext(&name))
        paths.push_back(dir + "/" + name);
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ModelFileCorpus : public CanvasTest {
protected:
    // Reads `path` into the canvas as the Open command does and checks what it left.
    void ReadSoundly(const wxString& path) {
        SCOPED_TRACE(path.utf8_string());
        DialogRecorder dialogs;
        const bool read = canvas->LoadModel(path, true);
        EXPECT_EQ(canvas->ModelFault(), wxString());
        if (read) {
            EXPECT_TRUE(dialogs.boxes.empty());
        } else {
            EXPECT_EQ(dialogs.boxes.size(), 1u);
            if (!dialogs.boxes.empty()) {
                EXPECT_EQ(dialogs.boxes[0].message, "Error reading : " + path);
            }
        }
    }
};

TEST_F(ModelFileCorpus, EveryKeptInputReadsToASoundModelOrIsRefused) {
    const std::vector<wxString> corpus = KeptInputs("corpus");
    // At least the copies of the test fixtures.
    ASSERT_GE(corpus.size(), 9u);
    // One canvas for all, as in the fuzz target: each file replaces the model the last one left.
    for (const wxString& path : corpus)
        ReadSoundly(path);
    for (const wxString& path : KeptInputs("crashes"))
        ReadSoundly(path);
}

TEST_F(ModelFileCorpus, SeedsHoldEveryKindOfObject) {
    std::set<wxString> kinds;
    for (const wxString& path : KeptInputs("corpus")) {
        DialogRecorder dialogs;
        if (!canvas->LoadModel(path, true))
            continue;
        for (const Shape* s : canvas->Shapes())
            kinds.insert(s->ObjName);
        for (const Cluster* c : canvas->Clusters()) {
            kinds.insert(c->ObjName);
            for (const Shape* m : c->members)
                kinds.insert("member " + m->ObjName);
        }
        for (const Arrow* a : canvas->Arrows())
            kinds.insert(wxString::Format("ARROW %d", a->style));
    }
    for (const char* kind :
         {"RECTANGLE", "HEX", "FLATHEX", "CIRCLE", "TITLE", "LINE", "CLUSTER", "member RECTANGLE",
          "member HEX", "member FLATHEX", "member CIRCLE", "member TITLE", "member LINE", "ARROW 1",
          "ARROW 2", "ARROW 3", "ARROW 4"})
        EXPECT_EQ(kinds.count(kind), 1u) << "no seed holds a " << kind;
}

}  // namespace
