// Scenes and templates read from documents: fields, object paths, templates,
// scene switches and the errors a bad document gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/core/DocumentPreload.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

// Documents give these by name, not number: "Large" in Main.json reads back as Kind::Large, while
// "Huge" is refused with an error that it is not a member.
enum class Kind { Small = 0, Large = 1 };
ENGINE_ENUM_NAMES(Kind, Small, Large)

struct Slot {
    int count = 0;
    std::string label;
    template <class F> static void Describe(F& f) {
        // A record describes its fields the way a component does. When one of them fails to read,
        // the error names that field alone: a bad count in the second slot is reported as 'count',
        // not 'slots[1].count'.
        f.Field("count", &Slot::count).Field("label", &Slot::label);
    }
};

// Holds a field that DocThing inherits, to show that a derived component can read its base's
// fields. They reach a document because DocThing::Describe calls this class's Describe first.
class DocBase : public Component {
public:
    int id = 0;
    template <class F> static void Describe(F& f) { f.Field("id", &DocBase::id); }
};

// Carries one field for each shape the tests read from JSON: numbers, an enum by name, references
// by path, lists, records, nested lists and a template by name. A field added here must also be
// named in Describe, or a document that sets it fails with "no such field".
class DocThing : public DocBase {
public:
    float speed = 1;
    Kind kind = Kind::Small;
    Ref<Object> target;
    Ref<DocThing> peer;
    std::vector<Ref<Object>> list;
    std::vector<Slot> slots;
    std::vector<std::vector<int>> grid;
    // Five lists deep, so that an error place with many indices is tested: in [[[[["A","X"]]]]]
    // the unresolved "X" is 'deep[0][0][0][0][1]'.
    std::vector<std::vector<std::vector<std::vector<std::vector<Ref<Object>>>>>> deep;
    TemplateRef spawn;
    Vec3 offset{0};
    bool peerSeenAtCreation = false;
    // False is left for a peer that the document set but that does not resolve yet when the hook
    // runs. A peer that was never set counts as true, so a DocThing without one does not look like
    // a failure.
    void OnCreated() override { peerSeenAtCreation = static_cast<bool>(peer) || !peer.WasSet(); }

private:
    // Private on purpose of the test: Describe is a member, so it may take this field's address
    // and a document can set it, while test code reads it through Secret().
    int _secret = 0;

public:
    int Secret() const { return _secret; }
    template <class F> static void Describe(F& f) {
        // The base's fields go first into the same describer. Without this call "id" would be
        // unknown to a DocThing document.
        DocBase::Describe(f);
        f.Field("speed", &DocThing::speed)
            .Field("kind", &DocThing::kind)
            .Field("target", &DocThing::target)
            .Field("peer", &DocThing::peer)
            .Field("list", &DocThing::list)
            .Field("slots", &DocThing::slots)
            .Field("grid", &DocThing::grid)
            .Field("deep", &DocThing::deep)
            .Field("spawn", &DocThing::spawn)
            .Field("offset", &DocThing::offset)
            .Field("_secret", &DocThing::_secret);
    }
};
// Makes the name usable as a "type" in documents. A type name that was not registered, like
// "Missing" in the error cases, gives "unknown component type".
ENGINE_REGISTER_COMPONENT(DocThing);

// Gives each test a data directory holding one template and two scenes, to which a test may add
// its own files before loading. Worlds are locals of the test bodies, so they are gone before the
// directory member is destroyed.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCaptured();
        // The target "Lid" is a path within the template. An instance named SceneCrate must
        // therefore find its own "SceneCrate/Lid", whatever else the scene holds.
        dir.Write("templates/Crate.json", R"({ "template": "Crate", "object": {
            "name": "Crate", "position": [0, 1, 0],
            "components": [ { "type": "DocThing", "id": 7, "target": "Lid" } ],
            "children": [ { "name": "Lid" } ] } })");
        // A refers to B and B/Child, which come later in the list, so paths can be resolved only
        // after the objects are built. SceneCrate overrides the template's name, position and
        // speed but not its id, which shows that the rest is kept.
        dir.Write("scenes/Main.json", R"({ "scene": "Main", "objects": [
            { "name": "A", "position": [1, 2, 3], "components": [
                { "type": "DocThing", "id": 1, "speed": 2.5, "kind": "Large", "target": "B/Child",
                  "peer": "B", "list": ["B", "A"], "slots": [ { "count": 2, "label": "x" } ],
                  "spawn": "Crate", "_secret": 9 } ] },
            { "name": "B", "active": false, "components": [ { "type": "DocThing", "id": 2 } ],
              "children": [ { "name": "Child" } ] },
            { "template": "Crate", "name": "SceneCrate", "position": [5, 0, 0],
              "components": [ { "type": "DocThing", "speed": 4 } ] } ] })");
        dir.Write("scenes/Other.json", R"({ "scene": "Other", "objects": [ { "name": "Z" } ] })");
    }
    WorldOptions Options() const {
        WorldOptions o;
        o.dataDir = dir.Str();
        return o;
    }
    // The error that loading `doc` as a scene fails with ("" when it loads);
    // a failed load must leave nothing half-built behind.
    std::string SceneError(const std::string& doc) {
        // The same file name is written for each case, so a later call must get the new text and
        // not a document kept from the one before.
        dir.Write("scenes/Bad.json", doc);
        World world(Options());
        // This asks for the load; the document is built in Step, which is why the try block stands
        // around Step and not here.
        world.LoadScene("Bad");
        std::string what;
        try {
            world.Step(0.016f);
        } catch (const DocumentError& e) {
            what = e.what();
        }
        // Checked whether or not the step threw, so objects left by a build that stopped halfway
        // are caught, with the document's text in the message.
        EXPECT_EQ(world.ObjectCount(), 0u) << doc;
        return what;
    }
    testsupport::TempDir dir;
};

} // namespace

// Reads Main once and follows its values through: plain fields, references, a template instance
// with overrides, and then a further instance made at run time from the same template.
TEST_F(DocumentTest, SceneFieldsPathsAndTemplatesResolve) {
    World world(Options());
    ASSERT_TRUE(world.LoadScene("Main"));
    world.Step(0.016f);
    EXPECT_EQ(world.ActiveSceneName(), "Main");
    Object* a = world.FindObject("A");
    ASSERT_NE(a, nullptr);
    auto* t = a->GetComponent<DocThing>();
    EXPECT_EQ(t->id, 1);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_EQ(t->kind, Kind::Large);
    EXPECT_EQ(t->Secret(), 9);
    ASSERT_TRUE(t->target);
    // The path names the child of a switched-off object: being inactive does not keep an object
    // from being found by a document's path.
    EXPECT_EQ(t->target->Path(), "B/Child");
    ASSERT_TRUE(t->peer);
    EXPECT_EQ(t->peer->id, 2);
    EXPECT_TRUE(t->peerSeenAtCreation); // references are set before any hook runs
    ASSERT_EQ(t->list.size(), 2u);
    // The list is ["B", "A"], so index 1 is A, the very object that holds the component. The
    // document's order is kept, and an object may refer to itself.
    EXPECT_EQ(t->list[1].Get(), a);
    ASSERT_EQ(t->slots.size(), 1u);
    EXPECT_EQ(t->slots[0].label, "x");
    EXPECT_EQ(a->GetTransform().Position(), Vec3(1, 2, 3));
    // B is switched off in the document: its component exists but was never created.
    EXPECT_FALSE(t->peer->GetObject()->ActiveInHierarchy());

    // The template instance keeps its own paths and takes the scene's overrides.
    Object* crate = world.FindObject("SceneCrate");
    ASSERT_NE(crate, nullptr);
    auto* ct = crate->GetComponent<DocThing>();
    // The id 7 comes from the template and the speed 4 from the scene, on one component: a
    // component entry of the same type changes the template's one instead of adding a second.
    EXPECT_EQ(ct->id, 7);
    EXPECT_FLOAT_EQ(ct->speed, 4);
    EXPECT_EQ(ct->target->Path(), "SceneCrate/Lid");
    // The scene's position replaces the template's (0, 1, 0); were they added, y would be 1.
    EXPECT_EQ(crate->GetTransform().Position(), Vec3(5, 0, 0));

    // Instantiate and the prototype's settings.
    ASSERT_TRUE(t->spawn);
    EXPECT_EQ(t->spawn.Get<DocThing>()->id, 7);
    Object* made = world.Instantiate(t->spawn, &a->GetTransform());
    EXPECT_EQ(made->Parent(), a);
    // The reference inside the copy must lead to the copy's own Lid. If it still pointed at the
    // prototype's Lid, the parent would be another object.
    EXPECT_EQ(made->GetComponent<DocThing>()->target->Parent(), made);
    // The prototype that spawn reads from has a DocThing too, but it is not part of the world's
    // search, so it does not make a fourth.
    EXPECT_EQ(world.FindObjectsOfType<DocThing>().size(), 3u); // A, SceneCrate and the new one (B is off)
}

TEST_F(DocumentTest, SceneSwitchDestroysAllButKeptObjects) {
    World world(Options());
    world.LoadScene("Main");
    world.Step(0.016f);
    Object* keep = world.CreateObject("Keep");
    world.MarkDontDestroy(keep);
    // Kept as a Ref because the switch destroys the object: a Ref then tests false, where a plain
    // pointer would dangle.
    Ref<Object> a = world.FindObject("A");
    world.LoadScene("Other");
    world.Step(0.016f);
    EXPECT_FALSE(a);
    EXPECT_NE(world.FindObject("Keep"), nullptr);
    EXPECT_NE(world.FindObject("Z"), nullptr);
    EXPECT_FALSE(world.LoadScene("Missing"));
    // Joined to the scenes directory this would reach the existing Other.json, so the refusal is
    // about the form of the name and not about a missing file.
    EXPECT_FALSE(world.LoadScene("../scenes/Other"));
    EXPECT_TRUE(Log::Contains("Missing", LogLevel::Error));
}

TEST_F(DocumentTest, AsyncLoadHoldsActivationAt0_9) {
    World world(Options());
    world.LoadScene("Main");
    world.Step(0.016f);
    auto load = world.LoadSceneAsync("Other");
    ASSERT_TRUE(load);
    // Must come before the first Step: an async load with nothing holding it finishes within one
    // step, as the additive test shows.
    load->SetAllowSceneActivation(false);
    for (int i = 0; i < 5; ++i)
        world.Step(0.016f);
    // Five steps are more than the load needs, so 0.9 here means loaded but held, not still on its
    // way. Main stays active until activation is allowed.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(world.ActiveSceneName(), "Main");
    load->SetAllowSceneActivation(true);
    world.Step(0.016f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(world.ActiveSceneName(), "Other");
    EXPECT_EQ(world.LoadSceneAsync("Nope"), nullptr);
}

TEST_F(DocumentTest, AdditiveScenesStandSideBySideAndUnloadOnTheirOwn) {
    World world(Options());
    world.LoadScene("Main");
    world.Step(0.016f);
    std::vector<std::string> entered;
    // Added after Main was entered, so that entry is not recorded. The list is checked at the end
    // of the test, where it tells which of the later loads and unloads count as entering a scene.
    world.AddSceneEnteredListener([&](const std::string& s) { entered.push_back(s); });

    // Loaded beside Main: both scenes' objects live, Main stays active.
    auto load = world.LoadSceneAsync("Other", LoadSceneMode::Additive);
    ASSERT_TRUE(load);
    world.Step(0.016f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(world.FindObject("A"), nullptr);
    Ref<Object> z = world.FindObject("Z");
    ASSERT_TRUE(z);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Main", "Other"}));
    EXPECT_EQ(world.ActiveSceneName(), "Main");
    EXPECT_TRUE(entered.empty());

    // Objects made at run time belong to the active scene.
    EXPECT_TRUE(world.SetActiveScene("Other"));
    EXPECT_FALSE(world.SetActiveScene("Missing"));
    Ref<Object> made = world.CreateObject("Made");
    // SceneId is compared with that of Z, which came from Other's document, so the object made by
    // code is tied to the scene that was active when it was made. That is why the unload below
    // takes it too.
    EXPECT_EQ(made->SceneId(), z->SceneId());

    // Unloading the active scene takes its objects and hands activity back.
    Ref<Object> a = world.FindObject("A");
    auto unload = world.UnloadSceneAsync("Other");
    ASSERT_TRUE(unload);
    // An unload, like a load, is carried out by Step; until then the operation is pending and the
    // objects still live.
    EXPECT_FALSE(unload->IsDone());
    world.Step(0.016f);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(z);
    EXPECT_FALSE(made);
    EXPECT_TRUE(a);
    EXPECT_EQ(world.ActiveSceneName(), "Main");
    EXPECT_FALSE(world.IsSceneLoaded("Other"));
    // A scene not loaded, and the last scene, cannot be unloaded.
    EXPECT_EQ(world.UnloadSceneAsync("Other"), nullptr);
    // Returns an operation even though Main is the only scene: that rule is judged when the step
    // carries the unload out, which then logs the error and leaves A alive.
    ASSERT_TRUE(world.UnloadSceneAsync("Main"));
    world.Step(0.016f);
    EXPECT_TRUE(a);
    EXPECT_TRUE(Log::Contains("'Main' couldn't be unloaded: it is the only scene", LogLevel::Error));

    // A scene unloaded in the frame its replacement loads beside it.
    world.LoadScene("Other", LoadSceneMode::Additive);
    // Main is still the only loaded scene at this call, but the load asked for just before it goes
    // first in the step, so the unload is allowed and activity passes to Other.
    world.UnloadSceneAsync("Main");
    world.Step(0.016f);
    EXPECT_FALSE(a);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(world.ActiveSceneName(), "Other");

    // A single load replaces every scene.
    EXPECT_TRUE(world.LoadScene("Main", LoadSceneMode::Additive));
    world.Step(0.016f);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Other", "Main"}));
    world.LoadScene("Other");
    world.Step(0.016f);
    // Looked up by name because the Ref belonged to the first Main's A and has been false since
    // that scene was unloaded. The second Main brought a new A, which it never pointed to.
    EXPECT_EQ(world.FindObject("A"), nullptr);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Other"}));
    // One entry after all of this: the single load of Other. Additive loads, SetActiveScene and
    // activity passed on by an unload do not call the listener.
    EXPECT_EQ(entered, (std::vector<std::string>{"Other"}));
}

TEST_F(DocumentTest, BackgroundLoadsFinishInTheOrderAsked) {
    World world(Options());
    world.LoadScene("Main");
    world.Step(0.016f);
    auto first = world.LoadSceneAsync("Other", LoadSceneMode::Additive);
    // Main is already loaded; asking for it again additively is allowed and gives a second copy,
    // so the name appears twice in the list below.
    auto second = world.LoadSceneAsync("Main", LoadSceneMode::Additive);
    first->SetAllowSceneActivation(false);
    world.Step(0.016f);
    // The held load holds the one after it.
    EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
    // Nobody held the second load, yet it stops at 0.9 as well, because finishing it first would
    // break the order asked. Once the first is released, one step finishes both.
    EXPECT_FLOAT_EQ(second->Progress(), 0.9f);
    EXPECT_FALSE(second->IsDone());
    first->SetAllowSceneActivation(true);
    world.Step(0.016f);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Main", "Other", "Main"}));
}

TEST_F(DocumentTest, ErrorsNameTheFileObjectAndField) {
    struct Case {
        const char* doc;
        const char* expect;
    };
    // The places count from 1. In the second line of the doubled "]]" text, the first bracket
    // closes the list at column 16 and the second, where a comma or a brace should be, is at
    // column 17. The number 1e400 is well-formed JSON but beyond a double's range of about
    // 1.8e308, and it starts at column 6.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","speed":"fast"}]}]})",
         "field 'speed': expected a number"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","nope":1}]}]})",
         "field 'nope': no such field"},
        {R"({"objects":[{"name":"A","components":[{"type":"Missing"}]}]})",
         "component Missing: unknown component type"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","target":"X/Y"}]}]})",
         "no object at path 'X/Y'"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","kind":"Huge"}]}]})",
         "'Huge' is not a member"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","spawn":"NoSuch"}]}]})",
         "template 'NoSuch' not found"},
        {R"({"objects":[{"name":"A","colour":1}]})", "field 'colour': no such object setting"},
        {R"({"objects":[{"name":"A","components":[{"type":"NavSurface","size":[60,1,-60]}]}]})",
         "component NavSurface, field 'size': expected sides from 0 to 10000"},
        // A template's document, or a bare list, is no scene.
        {R"({"template":"T","object":{"name":"A"}})", R"(a scene document needs an "objects" list)"},
        {R"([{"name":"A"}])", R"(a scene document needs an "objects" list)"},
        {R"({"objects":[ {"name":"A"} )", "line 1"},
        // JSON faults say where: the parser's place, or that of a number too large.
        {"{\"objects\":[\n  {\"name\":\"A\"} ]]", "line 2, column 17: parse error: syntax error"},
        {"{\"objects\":[],\n\"x\": 1e400}", "line 2, column 6: number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        // The parsed-file cache must not keep the broken text for the next case.
        const std::string what = SceneError(c.doc);
        // An empty string means the scene loaded. It is reported and skipped, so the remaining
        // cases still run.
        if (what.empty()) {
            ADD_FAILURE() << "no error for " << c.doc;
            continue;
        }
        EXPECT_NE(what.find(c.expect), std::string::npos) << what;
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
    }
}

TEST_F(DocumentTest, AFileDatedAfter2262LoadsAndIsKeptAsAnyOther) {
    // Its time of last change in nanoseconds is more than 64 bits can hold.
    const std::string path = dir.Str() + "/scenes/Other.json";
    // The first entry is the access time and the second the change time. Signed 64-bit nanoseconds
    // end at about 9223372036 seconds, and 10413792000 is past that, so a plain conversion of this
    // date would overflow.
    const struct timespec times[2] = {{10413792000, 0}, {10413792000, 5}}; // 2300
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    World world(Options());
    const Json& first = world.Documents().SceneDocument("Other");
    // Compares addresses, not contents: the second call must give the kept document, not a fresh
    // parse of the same file.
    EXPECT_EQ(&world.Documents().SceneDocument("Other"), &first);
}

// The whole place, as a failed read names it: list elements by their index, a
// record's own field alone, and a path resolved after the build under the
// object's name as it was when the field was read.
TEST_F(DocumentTest, ErrorsNameThePlaceInFull) {
    // "Nope" exists nowhere, so building a Box always fails, and fails late, when paths are
    // resolved. By then the instance may have been renamed, which is what the cases with
    // "Renamed", "Inner" and "Top" look at.
    dir.Write("templates/Box.json", R"({ "template": "Box", "object": {
        "name": "Box", "components": [ { "type": "DocThing", "target": "Nope" } ] } })");
    dir.Write("templates/Outer.json", R"({ "template": "Outer", "object": {
        "name": "Outer", "children": [ { "template": "Box", "name": "Inner" } ] } })");
    struct Case {
        const char* doc;
        const char* expect; // from the file's name on
    };
    // Fields of the template fail under Box.json with the template's names, so a Box nested in
    // Outer is 'Outer/Box' although it ends up as Inner. A bad override written in the scene fails
    // under Bad.json with the new name, 'Renamed'.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","list":["A","X"]}]}]})",
         "Bad.json: object 'A', component DocThing, field 'list[1]': no object at path 'X'"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","slots":[{"count":1},{"count":"x"}]}]}]})",
         "Bad.json: object 'A', component DocThing, field 'count': expected an integer"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","slots":[1]}]}]})",
         "Bad.json: object 'A', component DocThing, field 'slots[0]': expected an object with the record's "
         "fields"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","grid":[[1],[2,"x"]]}]}]})",
         "Bad.json: object 'A', component DocThing, field 'grid[1][1]': expected an integer"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"DocThing","enabled":1}]}]}]})",
         "Bad.json: object 'A/B', component DocThing, field 'enabled': expected true or false"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","scale":"big"}]}]})",
         "Bad.json: object 'A/B', field 'scale': expected a list of 3 numbers"},
        {R"({"objects":[{"template":"Box","name":"Renamed"}]})",
         "Box.json: object 'Box', component DocThing, field 'target': no object at path 'Nope'"},
        {R"({"objects":[{"template":"Outer"}]})",
         "Box.json: object 'Outer/Box', component DocThing, field 'target': no object at path 'Nope'"},
        {R"({"objects":[{"template":"Outer","name":"Top"}]})",
         "Box.json: object 'Outer/Box', component DocThing, field 'target': no object at path 'Nope'"},
        {R"({"objects":[{"name":"A","components":[{"type":"DocThing","deep":[[[[["A","X"]]]]]}]}]})",
         "Bad.json: object 'A', component DocThing, field 'deep[0][0][0][0][1]': no object at path 'X'"},
        {R"({"objects":[{"template":"Box","name":"Renamed","components":[{"type":"DocThing","speed":"x"}]}]})",
         "Bad.json: object 'Renamed', component DocThing, field 'speed': expected a number"},
    };
    for (const auto& c : cases) {
        const std::string what = SceneError(c.doc);
        if (what.empty()) {
            ADD_FAILURE() << "no error for " << c.doc;
            continue;
        }
        // Takes the expected text up to its first colon, "Bad.json" or "Box.json", and compares
        // from there on, so whatever precedes the file's name, such as the temporary directory,
        // does not matter.
        const std::string file = std::string(c.expect).substr(0, std::string(c.expect).find(':'));
        const auto at = what.find(file);
        // Ends the test when the name is absent, since substr from npos on the line after would
        // throw.
        ASSERT_NE(at, std::string::npos) << what;
        EXPECT_EQ(what.substr(at), c.expect);
    }
}

TEST_F(DocumentTest, DocumentsAreUsableWhileTheLaterOnesAreStillParsing) {
    dir.Write("scenes/Bad.json", "{\"objects\":[\n  {\"name\":\"A\"} ]]");
    World world(Options());
    DocumentLibrary& docs = world.Documents();
    std::string error;
    {
        // The inner block bounds the preload's life: the documents are asked for while it exists,
        // and the scene is loaded after it is gone.
        DocumentPreload preload(docs, {"templates/Crate.json", "scenes/Bad.json", "scenes/Main.json"});
        // Asked for in any order, each is the parsed file; a broken one fails with its place.
        EXPECT_EQ(docs.LoadJson("scenes/Main.json")["objects"].size(), 3u);
        EXPECT_TRUE(docs.GetTemplate("Crate").Asset()->Doc().contains("object"));
        try {
            docs.LoadJson("scenes/Bad.json");
        } catch (const DocumentError& e) {
            error = e.what();
        }
    }
    // If the broken file had given no error, the string would still be empty and fail here.
    EXPECT_NE(error.find("line 2, column 17"), std::string::npos) << error;
    world.LoadScene("Main");
    world.Step(0.016f);
    EXPECT_NE(world.FindObject("SceneCrate"), nullptr);
}

TEST_F(DocumentTest, AFullPathJoinsTheDataDirectoryAndTheRelativePathAsThePathLibraryDoes) {
    World world(Options());
    // Twelve pairs, with the cases where joining text by hand goes wrong: a trailing slash must
    // not be doubled, an absolute path replaces the directory, and an empty one leaves
    // "/srv/data/" with a slash at its end.
    for (const std::string data : {"/srv/data", "/srv/data/", "data", "/"})
        for (const std::string rel : {"scenes/Main.json", "/elsewhere/Main.json", ""}) {
            DocumentLibrary docs(world, data);
            EXPECT_EQ(docs.FullPath(rel), (std::filesystem::path(data) / rel).string())
                << data << " + " << rel;
        }
}

TEST_F(DocumentTest, APreloadMadeInsideAnotherLeavesThatOnesFilesToItAndWaitsForThemThere) {
    dir.Write("scenes/Bad.json", "{\"objects\":[\n  {\"name\":\"A\"} ]]");
    // The cache belongs to the process, not to a World, so it is emptied to have both preloads
    // start without parsed files.
    DocumentLibrary::ClearProcessCache();
    World world(Options());
    DocumentLibrary& docs = world.Documents();
    // As the game's host starts one over every document before the start-up
    // check makes its own.
    DocumentPreload outer(docs, {"scenes/Main.json", "scenes/Bad.json"});
    std::string error;
    {
        DocumentPreload inner(docs, {"scenes/Main.json", "scenes/Bad.json", "templates/Crate.json"});
        EXPECT_TRUE(inner.Covers(docs.FullPath("scenes/Main.json")));
        EXPECT_TRUE(inner.Covers(docs.FullPath("templates/Crate.json")));
        // Covering goes one way: the inner preload answers for the outer's files, but the outer
        // one does not take on what the inner adds.
        EXPECT_FALSE(outer.Covers(docs.FullPath("templates/Crate.json")));
        // Its one file of its own needs no helper: the outer's helpers parse beside it.
        EXPECT_EQ(inner.Concurrent(), outer.Concurrent());
        EXPECT_EQ(docs.LoadJson("scenes/Main.json")["objects"].size(), 3u);
        EXPECT_TRUE(docs.LoadJson("templates/Crate.json").contains("object"));
        try {
            // The outer preload parses this file, and its failure must still reach a caller who
            // asks while the inner one is in place.
            docs.LoadJson("scenes/Bad.json");
        } catch (const DocumentError& e) {
            error = e.what();
        }
    }
    EXPECT_NE(error.find("line 2, column 17"), std::string::npos) << error;
    // The outer one serves again once the inner one is gone.
    EXPECT_EQ(docs.LoadJson("scenes/Main.json")["objects"].size(), 3u);
    world.LoadScene("Main");
    world.Step(0.016f);
    EXPECT_NE(world.FindObject("SceneCrate"), nullptr);
}

TEST_F(DocumentTest, PreloadedDocumentsAreTheOnesLoadedAndABrokenOneFailsAsWithoutPreload) {
    dir.Write("scenes/Bad.json", "{\"objects\":[\n  {\"name\":\"A\"} ]]");
    auto errorOf = [](DocumentLibrary& docs) {
        try {
            docs.LoadJson("scenes/Bad.json");
        } catch (const DocumentError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The message without a preload, taken in a World of its own as the measure for the one after
    // it.
    std::string plain;
    {
        World world(Options());
        plain = errorOf(world.Documents());
    }
    // Without this, files parsed earlier in the process could count as cached below though the
    // preload had done nothing.
    DocumentLibrary::ClearProcessCache();
    World world(Options());
    DocumentLibrary& docs = world.Documents();
    // Two of the four files cannot be read, one broken and one absent, and the call must not throw
    // for them. The cache is looked at right after, so the parsing has to be finished when this
    // returns.
    PreloadDocuments(docs,
                     {"scenes/Main.json", "templates/Crate.json", "scenes/Bad.json", "scenes/Gone.json"});
    const std::vector<std::string> cached = DocumentLibrary::ProcessCachedFiles();
    auto isCached = [&](const char* rel) {
        return std::find(cached.begin(), cached.end(), docs.FullPath(rel)) != cached.end();
    };
    EXPECT_TRUE(isCached("scenes/Main.json"));
    EXPECT_TRUE(isCached("templates/Crate.json"));
    EXPECT_FALSE(isCached("scenes/Bad.json"));
    EXPECT_FALSE(isCached("scenes/Gone.json"));
    EXPECT_EQ(docs.LoadJson("scenes/Main.json")["objects"].size(), 3u);
    // Equal strings would also come out if neither load failed, both being "no error"; the check
    // on the place that follows rules that out.
    EXPECT_EQ(errorOf(docs), plain);
    EXPECT_NE(plain.find("line 2, column 17"), std::string::npos) << plain;
    // The preloaded documents build as loaded ones do.
    world.LoadScene("Main");
    world.Step(0.016f);
    EXPECT_NE(world.FindObject("SceneCrate"), nullptr);
}
