/*
 * Describes the game's resources as data: which layout files, pictures, particles, fonts, language
 * texts and sounds are needed, and which nodes each layout must hold. Small helpers make single
 * records, the add functions append them to the vectors of an AssetTable, and buildTable calls
 * those in turn. gameAssetTable keeps the one finished table for callers, who get it read-only.
 * packPath and searchFolders deal separately with where a bare file name lives. Nothing here opens
 * a file: the entries come from literals and counting loops, so a renamed or added asset needs an
 * edit in this code.
 */
#include "tools/assets/AssetTable.h"

#include <string>
#include <utility>

namespace assets {

namespace {

// Short form of std::to_string, because tags and file numbers are glued into strings throughout
// the table. It adds no leading zeros, so 7 gives "7"; a name that needs two digits has to pad for
// itself, as the closed lids in addPictures do.
std::string str(int value) {
    return std::to_string(value);
}

// The helpers from here to holder fill a NodeNeed by position: path, type, minimum child count,
// role. This one accepts a node of whatever type and asks for no children, so it suits nodes that
// only have to exist. In a path, "/" steps down to a child and "#n" picks the sibling with tag n.
NodeNeed any(std::string path, std::string role) {
    return NodeNeed{std::move(path), NodeType::Any, 0, std::move(role)};
}
NodeNeed sprite(std::string path, std::string role) {
    return NodeNeed{std::move(path), NodeType::Sprite, 0, std::move(role)};
}
NodeNeed label(std::string path, std::string role) {
    return NodeNeed{std::move(path), NodeType::Label, 0, std::move(role)};
}
NodeNeed bar(std::string path, std::string role) {
    return NodeNeed{std::move(path), NodeType::LoadingBar, 0, std::move(role)};
}
// The only helper that sets a child count. It is for nodes whose children are used without being
// named: holder("flag", 1, ...) asks for at least one child under "flag" and leaves the type open.
NodeNeed holder(std::string path, int minChildren, std::string role) {
    return NodeNeed{std::move(path), NodeType::Any, minChildren, std::move(role)};
}

// A donut node: a sprite showing the ring, with the three layers the composition paints into.
void addDonut(std::vector<NodeNeed>& nodes, const std::string& path, const std::string& role) {
    // The ring itself must be a sprite since its own picture is shown, while the three layers may
    // be of whatever type. One call appends four needs: for "xuqiu/tiantianquan" these are that
    // path and its children jiang, cailiao1 and cailiao2. It appends and does not clear, so
    // callers may already have nodes in the list.
    nodes.push_back(sprite(path, role + " (its own picture is the ring)"));
    nodes.push_back(any(path + "/jiang", "glaze layer of " + path));
    nodes.push_back(any(path + "/cailiao1", "drizzle layer of " + path));
    nodes.push_back(any(path + "/cailiao2", "decoration layer of " + path));
}

// Tagged siblings path#first .. path#last.
void addTagged(std::vector<NodeNeed>& nodes, const std::string& path, int first, int last,
               NodeType type, const std::string& role) {
    // Both ends are included: "xingzhuang/xingzhuang" with 1 and 4 gives four needs, ending in #1,
    // #2, #3 and #4. If first is greater than last, nothing is added. The role is copied unchanged
    // into each need, so a "<tag>" written in it stays as literal text.
    for (int tag = first; tag <= last; ++tag) {
        nodes.push_back(NodeNeed{path + "#" + str(tag), type, 0, role});
    }
}

// The box parts the composition fills (packaging screen and eating show).
void addBox(std::vector<NodeNeed>& nodes) {
    // These paths start at the root of the layout, so a screen using this helper must have the box
    // parts at its top level. Both baozhuang.csb and chi.csb take their box from here, which means
    // a change to this list alters what is demanded of both.
    nodes.push_back(any("hezi", "box body; its content size is the box size"));
    nodes.push_back(any("kai", "open lid"));
    nodes.push_back(any("guan", "closed lid"));
    nodes.push_back(any("qian", "box front, drawn over the donuts"));
    nodes.push_back(any("caidai1", "ribbon for boxes 7 to 12"));
    nodes.push_back(any("caidai2", "ribbon for boxes 4 to 6"));
    nodes.push_back(any("caidai3", "ribbon for boxes 1 to 3"));
    nodes.push_back(any("hudiejie", "bow"));
}

// An app slot of the promotion views: a frame that receives the icon and a name label.
void addAppSlot(std::vector<NodeNeed>& nodes, const std::string& path) {
    // The slot comes first, then its two children. For "gengduo/app#2" the needs are
    // "gengduo/app#2", "gengduo/app#2/name" and "gengduo/app#2/kuang". The name must be a label
    // because it receives text; the other two may be of whatever type.
    nodes.push_back(any(path, "app slot, renamed after its app"));
    nodes.push_back(label(path + "/name", "app name"));
    nodes.push_back(any(path + "/kuang", "frame the icon picture is put in"));
}

// Starts a layout entry with no nodes or tracks; the caller adds those afterwards if the layout
// needs them. The timeline flag is false unless passed, so a layout with an animation has to say
// true explicitly. Writing "loops" or "played once" in the use text does not set it.
StudioNeed studio(std::string file, std::string use, bool timeline = false) {
    StudioNeed need;
    need.file = std::move(file);
    need.use = std::move(use);
    need.timeline = timeline;
    return need;
}

// Appends one StudioNeed per layout file, grouped by screen. A layout with no named nodes is
// pushed directly; the others are built in a block of their own, so that each s starts empty and
// cannot carry nodes over from the previous layout. Placement and scale appear only in the
// descriptive text and are not stored as separate values.
void addStudioFiles(AssetTable& table) {
    // This must be a reference. With a plain auto the entries would go into a local copy of the
    // vector and be lost when the function returns.
    auto& files = table.studioFiles;

    // Home screen.
    files.push_back(
        studio("kc_bj.csb", "home background, centre, cover scale, timeline loops", true));
    {
        StudioNeed s =
            studio("kc.csb", "home foreground, centre, fit scale, timeline plays once", true);
        // Assigning to s.nodes replaces the whole list. Where a layout also uses addDonut,
        // addTagged, addBox or push_back, the assignment therefore has to come first, or the needs
        // added before it would vanish.
        s.nodes = {any("title", "game title; moves up and wiggles"),
                   any("start", "start button; pulses"), any("common", "rate button")};
        // The push stores a copy of s, so the entry must be complete by now. Changing s after this
        // line would not reach the table.
        files.push_back(s);
    }
    // Model selection.
    files.push_back(studio("xz_bj.csb", "model selection background, centre, cover scale"));
    {
        StudioNeed s =
            studio("xz.csb", "model selection foreground, centre, fit scale, timeline once", true);
        s.nodes = {any("model#1", "play model 1: make freely"),
                   any("model#2", "play model 2: make to an order"),
                   holder("flag#1", 1, "mark of model 1; its first child pops in"),
                   holder("flag#2", 1, "mark of model 2; its first child pops in"),
                   any("sure", "confirm button, shown once a model is picked")};
        files.push_back(s);
    }
    // Rating and service prompts.
    {
        StudioNeed s =
            studio("rateus/rateus_shu.csb", "home rate button, right bottom, width scale");
        // Asked for as a sprite rather than as any node, because its picture is exchanged while
        // the game runs and that needs something that can show a sprite picture.
        s.nodes = {
            sprite("common", "rate button; its picture becomes rateus/pingjia_zhongwen.png")};
        files.push_back(s);
    }
    {
        StudioNeed s =
            studio("pingfen_res/PingFen_node.csb", "rating prompt, placed at the centre");
        s.nodes = {any("bg", "prompt panel"), any("bg/queren", "accept: opens the rating page"),
                   any("bg/quxiao", "decline"), any("bg/close", "close")};
        files.push_back(s);
    }
    {
        StudioNeed s =
            studio("kefu/kefu_shu_btn.csb", "customer-service button, left top, fit scale");
        s.nodes = {any("kefu", "the button, scaled to 0.7")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("kefu/kefu_shu.csb", "customer-service panel, centre, fit scale");
        s.nodes = {any("close", "closes the panel")};
        files.push_back(s);
    }

    // Machine screen.
    files.push_back(studio("jiqi_bj.csb", "machine background, centre, cover scale"));
    {
        StudioNeed s = studio("jiqi.csb", "the machine, centre, fit scale, timeline loops", true);
        s.nodes = {any("jiqi1", "dough station"), any("jiqi2", "mold station"),
                   any("jiqi3", "fryer station"), any("jiqi4", "decoration station"),
                   any("xingzhuang", "container of the shape markers")};
        // The container and its markers share a name, hence the doubled path: the needs are
        // "xingzhuang/xingzhuang#1" to "#4", children of the container listed just above. Dropping
        // the first part would look for them at the root instead.
        addTagged(s.nodes, "xingzhuang/xingzhuang", 1, 4, NodeType::Any,
                  "shape marker, shown while the shape is locked");
        s.nodes.push_back(any("zhuangshi", "container of the glaze and topping markers"));
        addTagged(s.nodes, "zhuangshi/jiang", 1, 8, NodeType::Any,
                  "glaze marker, shown while the glaze is locked");
        addTagged(s.nodes, "zhuangshi/cailiao1", 1, 6, NodeType::Any,
                  "drizzle marker, shown while the drizzle is open");
        // Drizzles and decorations share one numbering of toppings: cailiao1 holds 1 to 6 and
        // cailiao2 continues with 7 to 12. The decoration station below uses the same split, so a
        // tag identifies a topping on either screen. Restarting the second range at 1 would make
        // two toppings share a number.
        addTagged(s.nodes, "zhuangshi/cailiao2", 7, 12, NodeType::Any,
                  "decoration marker, shown while the decoration is open");
        files.push_back(s);
    }
    // Each row pairs a layout file with the end of its description. The file names also steer the
    // loop below, which looks for "4_5" in them, so renaming a row can change which nodes are
    // demanded of it.
    const std::pair<const char*, const char*> transitions[] = {
        {"jiqi_animate_1_2.csb", "dough ball from the dough station to the mold"},
        {"jiqi_animate_2_3.csb", "raw ring from the mold to the fryer"},
        {"jiqi_animate_3_4.csb", "fried ring from the fryer to the decoration station"},
        {"jiqi_animate_4_5_1.csb", "first finished donut to the end of the machine"},
        {"jiqi_animate_4_5_2.csb", "second finished donut to the end of the machine"}};
    for (const auto& [file, what] : transitions) {
        StudioNeed s = studio(
            file, std::string("conveyor transition, machine canvas, played once: ") + what, true);
        // Set before the branch since it holds for all five transitions: the piece called
        // tiantianquan must have an animated position track. The node lists below ask for that
        // same name, so the track and the node have to be renamed together.
        s.tracks = {TrackNeed{"tiantianquan", "position"}};
        // Only the last stretch carries a finished donut. "jiqi_animate_4_5_1.csb" contains "4_5"
        // and so needs the ring plus its three layers; "jiqi_animate_3_4.csb" does not, and needs
        // just one sprite whose picture the game exchanges. The name is wrapped in std::string
        // because a plain character pointer has no find.
        if (std::string(file).find("4_5") != std::string::npos) {
            addDonut(s.nodes, "tiantianquan", "the finished donut, painted from the game data");
        } else {
            s.nodes = {sprite("tiantianquan", "the moving piece; its picture is set by the game")};
        }
        files.push_back(s);
    }
    // Order card.
    {
        StudioNeed s =
            studio("jiqi_title.csb", "order card bar, right top, fit scale, loops", true);
        s.nodes = {any("xuqiu", "the card; its opacity holds the zoom state")};
        // The donut hangs under the card here, so the full path from the root is passed. addDonut
        // builds the layers from it, for example "xuqiu/tiantianquan/jiang". The card was assigned
        // first, as the assignment would otherwise wipe the four donut needs.
        addDonut(s.nodes, "xuqiu/tiantianquan", "the ordered donut");
        files.push_back(s);
    }
    {
        StudioNeed s =
            studio("jiqi_title_animate.csb", "new-order pop-up, centre, fit scale, loops", true);
        s.nodes = {any("xuqiu", "the card")};
        addDonut(s.nodes, "xuqiu/tiantianquan", "the ordered donut");
        s.nodes.push_back(any("guang", "light rays; turned by the game"));
        files.push_back(s);
    }
    // Dough station.
    {
        StudioNeed s = studio("jiqi_hemian.csb", "dough station, centre, fit scale");
        s.nodes = {any("wan", "the bowl; drop target of the ingredients")};
        // One need per ingredient, each a child of the bowl, such as "wan/mianfen". The
        // std::string around "wan/" is required: two character pointers cannot be joined with a
        // plus sign.
        for (const char* child : {"mianfen", "niunai", "jidan", "huangyou", "tang", "qiaokeli"}) {
            s.nodes.push_back(any(std::string("wan/") + child, "ingredient lying in the bowl"));
        }
        s.nodes.push_back(
            sprite("wan/jiaobanmian", "batter being mixed; picture by dough flavour"));
        s.nodes.push_back(sprite("wan/mianhu", "mixed batter; picture by dough flavour"));
        // This egg sits at the root and is a different node from "wan/jidan" in the loop above,
        // which is the egg already in the bowl. The two batter nodes "wan/mianhu" and "mianhu" are
        // separate in the same way, so neither pair is a duplicate.
        s.nodes.push_back(any("jidan", "egg held over the bowl, tapped to crack"));
        s.nodes.push_back(sprite("miantuan", "dough ball; opacity is the kneading progress"));
        s.nodes.push_back(sprite("mianhu", "batter in the kneading machine"));
        s.nodes.push_back(sprite("mianliu", "stream of batter from bowl to machine"));
        s.nodes.push_back(any("lvdeng", "green light of the mixer"));
        s.nodes.push_back(any("kaiguan", "mixer switch knob; swiped to the right"));
        s.nodes.push_back(any("kai", "the knob's on position"));
        s.nodes.push_back(any("jiaobanjiqi", "mixer blade"));
        s.nodes.push_back(any("xuanzhuan", "kneading handle; rubbed to knead"));
        s.nodes.push_back(any("roumianqi", "kneading arm"));
        s.nodes.push_back(any("jindutiao", "progress bar frame"));
        s.nodes.push_back(bar("jindutiao/loading", "kneading progress"));
        s.nodes.push_back(any("zhamen", "closed gate"));
        s.nodes.push_back(any("zhamen_kai", "gate in its opening form, tapped"));
        files.push_back(s);
    }
    // Flour and milk come in three kinds with an animation each, so this adds six layouts, from
    // "jiqi_hemian_mianfen_1_animate.csb" to "jiqi_hemian_niunai_3_animate.csb". The remaining
    // ingredients have a single kind and no number in their names, which is why they get a loop of
    // their own.
    for (int kind = 1; kind <= 3; ++kind) {
        files.push_back(studio("jiqi_hemian_mianfen_" + str(kind) + "_animate.csb",
                               "flour " + str(kind) + " pouring into the bowl, played once", true));
        files.push_back(studio("jiqi_hemian_niunai_" + str(kind) + "_animate.csb",
                               "milk " + str(kind) + " pouring into the bowl, played once", true));
    }
    for (const char* what : {"jidan", "huangyou", "tang", "qiaokeli"}) {
        files.push_back(studio(std::string("jiqi_hemian_") + what + "_animate.csb",
                               std::string(what) + " going into the bowl, played once", true));
    }
    {
        StudioNeed s = studio("jiqi_hemian_ui.csb", "ingredient tray, centre, fit scale");
        s.nodes = {any("tool", "the tray's pages"), any("tool/tool1", "page 1: flour"),
                   any("tool/tool2", "page 2: milk"), any("tool/tool3", "page 3: the others")};
        addTagged(s.nodes, "tool/tool1/mianfen", 1, 3, NodeType::Sprite, "flour, tag = kind");
        addTagged(s.nodes, "tool/tool2/niunai", 1, 3, NodeType::Sprite, "milk, tag = kind");
        // The same four names as in the pouring animations just above, since these ingredients
        // have one kind each. They are found by name and not by tag, and each brings two needs:
        // the sprite and its tick, for example "tool/tool3/tang" and "tool/tool3/tang/flag".
        for (const char* item : {"jidan", "huangyou", "tang", "qiaokeli"}) {
            s.nodes.push_back(sprite(std::string("tool/tool3/") + item, "ingredient on page 3"));
            s.nodes.push_back(any(std::string("tool/tool3/") + item + "/flag",
                                  "tick shown once it is in the bowl"));
        }
        files.push_back(s);
    }
    // Mold station.
    {
        StudioNeed s = studio("jiqi_xingzhuang.csb", "mold station, centre, fit scale");
        s.nodes = {sprite("miantuan", "dough ball, dragged onto the press"),
                   sprite("miantuan_ya", "dough on the press; drop target at opacity 1")};
        addTagged(s.nodes, "xingzhuang", 1, 4, NodeType::Any, "shape button, tag = shape");
        s.nodes.push_back(any("flag", "selection mark under the picked shape"));
        s.nodes.push_back(any("guan", "press lever, tapped"));
        s.nodes.push_back(any("kai", "lever after pressing"));
        s.nodes.push_back(any("yazuo", "press head, moves down to y = 450"));
        s.nodes.push_back(sprite("tiantianquan", "pressed raw ring; picture set by the game"));
        files.push_back(s);
    }
    // Fryer.
    {
        StudioNeed s = studio("jiqi_youzha.csb", "fryer, centre, fit scale");
        s.nodes = {any("kaiguan", "fire switch, turned by the game"),
                   any("you", "the oil"),
                   any("you_par", "flame and oil particles"),
                   sprite("tiantianquan", "raw ring waiting beside the fryer"),
                   sprite("tiantianquan_zha#1", "place for the ring in the oil"),
                   any("tiantianquan_zha_par#1", "bubbles of that place"),
                   any("tiantianquan_zha_quan#1", "overlay turning with the ring"),
                   any("jindutiao", "progress bar frame"),
                   bar("jindutiao/loading1", "frying bar up to golden (hidden at 50 %)"),
                   bar("jindutiao/loading2", "frying bar up to burnt (hidden at 85 %)"),
                   bar("jindutiao/loading3", "frying bar to the end"),
                   any("lvdeng", "green light"),
                   any("hongdeng", "red light"),
                   any("kuang", "basket"),
                   any("reng", "bin")};
        files.push_back(s);
    }
    // Decoration station.
    {
        StudioNeed s = studio("jiqi_zhuangshi.csb", "decoration station, centre, fit scale");
        addDonut(s.nodes, "tiantianquan", "the ring being decorated");
        s.nodes.push_back(any("jiang", "glaze panel"));
        addTagged(s.nodes, "jiang/jiang", 1, 8, NodeType::Any, "glaze pot, tag = glaze");
        s.nodes.push_back(any("cailiao", "topping panel"));
        // Toppings must be sprites here, whereas the glaze pots above may be of whatever type. The
        // tags match those of the markers in jiqi.csb: 1 to 6 for drizzle, 7 to 12 for decoration.
        addTagged(s.nodes, "cailiao/cailiao1", 1, 6, NodeType::Sprite, "drizzle, tag = topping");
        addTagged(s.nodes, "cailiao/cailiao2", 7, 12, NodeType::Sprite,
                  "decoration, tag = topping");
        s.nodes.push_back(any("reng", "bin"));
        s.nodes.push_back(any("ban", "board for the finished donut"));
        files.push_back(s);
    }
    {
        StudioNeed s = studio("jiqi_zhuangshi_cailiao_1_animate.csb",
                              "drizzle being poured, station canvas, loops", true);
        s.nodes = {sprite("cailiao", "the topping in hand; texture set by the game")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("jiqi_zhuangshi_cailiao_2_animate.csb",
                              "decoration being sprinkled, station canvas, loops", true);
        s.nodes = {sprite("cailiao", "the topping in hand; texture set by the game"),
                   NodeNeed{"cailiao/par", NodeType::Particle, 0,
                            "sprinkles; re-initialised from cailiao2_<k>.plist"}};
        files.push_back(s);
    }
    // Comparison.
    {
        StudioNeed s = studio("jiqi_duibi.csb", "comparison, centre, fit scale");
        addDonut(s.nodes, "tiantianquan", "the made donut");
        // Two complete donuts stand side by side in this layout, so the layers are demanded twice
        // under different parents: four needs for tiantianquan and four for tiantianquan_xuqiu.
        addDonut(s.nodes, "tiantianquan_xuqiu", "the ordered donut");
        files.push_back(s);
    }

    // Packaging screen.
    files.push_back(studio("baozhuang_bj.csb", "packaging background, centre, cover scale"));
    {
        StudioNeed s = studio("baozhuang.csb", "packaging screen, centre, fit scale, loops", true);
        s.nodes = {any("tiantianquan1", "first donut; holds its captured picture"),
                   any("tiantianquan2", "second donut; holds its captured picture"),
                   any("quan#1", "donut slot in the box; hit at opacity 1"),
                   any("quan#2", "donut slot in the box; hit at opacity 1")};
        // Appends the eight box parts after the donuts and slots assigned above. Calling it before
        // that assignment would drop them without an error.
        addBox(s.nodes);
        s.nodes.push_back(any("fangzhiban", "the table; stays when the box slides"));
        files.push_back(s);
    }
    {
        StudioNeed s = studio("baozhuang_list.csb", "box and ribbon strip, centre, fit scale");
        s.nodes = {any("quyu", "area of the scrolling strip; its content size bounds it")};
        files.push_back(s);
    }
    // Eating show.
    files.push_back(studio("chi_bj.csb", "show background, centre, cover scale"));
    {
        StudioNeed s = studio("chi.csb", "eating show, centre, fit scale");
        addBox(s.nodes);
        s.nodes.push_back(any("quan", "holds the picture of the boxed donuts"));
        s.nodes.push_back(holder("flag", 1, "its children are the bite targets"));
        s.nodes.push_back(any("time", "the clock"));
        s.nodes.push_back(any("time/zhen", "the clock hand"));
        s.nodes.push_back(any("zui", "mouth button"));
        s.nodes.push_back(any("again", "eat again"));
        s.nodes.push_back(any("back", "back to the model selection"));
        files.push_back(s);
    }
    // The file names do not follow one pattern, so each row holds the complete name instead of
    // having it built from the mood. They are stored exactly as spelled here and must equal the
    // names of the files on disk.
    const std::pair<const char*, const char*> moods[] = {{"chi_chan_animate.csb", "craving"},
                                                         {"chi_chi_aniamte.csb", "eating"},
                                                         {"chi_xiao_animate.csd.csb", "happy"},
                                                         {"chi_ku_animate.csb", "crying"}};
    for (const auto& [file, mood] : moods) {
        files.push_back(studio(
            file, std::string("the girl ") + mood + ", centre bottom, fit scale, loops", true));
    }
    // Screenshot.
    {
        StudioNeed s =
            studio("printscreen/printscreen.csb", "screenshot pop-up, centre, stretched");
        s.nodes = {any("png", "holds the capture"), any("core", "frame the capture is fitted to"),
                   any("close", "close"), any("email", "send by mail"),
                   any("photo", "keep in the photo folder")};
        files.push_back(s);
    }

    // Achievements.
    {
        StudioNeed s = studio("chengjiu_title.csb", "achievement title, centre top, width scale");
        // The font type is spelled out because the helpers do not cover BmFont. A plain label need
        // would have a different type: label() sets NodeType::Label, and this number is asked for
        // as a bitmap-font text. The board below repeats the same four nodes.
        s.nodes = {NodeNeed{"num", NodeType::BmFont, 0, "progress as points/next"},
                   bar("progress", "progress bar"),
                   sprite("start", "badge of the last reached achievement"),
                   sprite("end", "badge of the next achievement")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("chengjiu.csb", "achievement board, centre, fit scale");
        s.nodes = {NodeNeed{"num", NodeType::BmFont, 0, "progress as points/next"},
                   bar("progress", "progress bar"),
                   sprite("start", "badge of the last reached achievement"),
                   sprite("end", "badge of the next achievement"), any("chengjiu", "the ladder")};
        addTagged(s.nodes, "chengjiu/chengjiu", 1, 12, NodeType::Any,
                  "achievement icon, tag = id; white when reached");
        s.nodes.push_back(any("jiangli", "rewards"));
        addTagged(s.nodes, "jiangli/jiangli", 1, 12, NodeType::Any,
                  "reward of achievement <tag>, shown one at a time");
        s.nodes.push_back(any("close", "closes the board"));
        files.push_back(s);
    }
    {
        StudioNeed s = studio("chengjiu_open.csb", "achievement celebration, centre, fit scale");
        // In this layout the badges lie at the root, so the path is "chengjiu#1" and not
        // "chengjiu/chengjiu#1" as on the board. The ids 1 to 12 mean the same achievements in
        // both, and also in the unlock animations and the hint bubble that follow.
        addTagged(s.nodes, "chengjiu", 1, 12, NodeType::Any, "badge of achievement <tag>");
        s.nodes.push_back(any("guang", "light rays; turned by the game"));
        files.push_back(s);
    }
    // Twelve separate files, "jiesuo_animate_1.csb" to "jiesuo_animate_12.csb", one per
    // achievement id. They need a timeline but no named nodes. Adding an achievement means raising
    // this bound together with the tagged ranges of the achievement layouts and the loop for the
    // badge pictures.
    for (int id = 1; id <= 12; ++id) {
        files.push_back(studio(
            "jiesuo_animate_" + str(id) + ".csb",
            "unlock animation of achievement " + str(id) + ", centre, height scale, played once",
            true));
    }
    {
        StudioNeed s = studio("chengjiu_paopao.csb", "achievement hint bubble, placed by the game");
        addTagged(s.nodes, "chengjiu", 1, 12, NodeType::Any, "achievement <tag> named in it");
        files.push_back(s);
    }

    // Privacy policy.
    {
        StudioNeed s =
            studio("yinsizhengce_res/yinsi_view_shu.csb", "consent dialog, centre, fit scale");
        s.nodes = {sprite("di", "dialog panel"), any("di/agree", "agree"),
                   any("di/disagree", "disagree: ends the app"),
                   any("di/yinsi_lianjie", "link to the policy text")};
        files.push_back(s);
    }
    files.push_back(studio("yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb",
                           "policy viewer background, centre, cover scale"));
    {
        StudioNeed s = studio("yinsizhengcekuang/yinsizhengcekuang_shu.csb",
                              "policy text, centre top, fit scale");
        s.nodes = {label("info", "receives the policy text; 640 wide")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("yinsizhengcekuang/yinsizhengcekuang_shu_close.csb",
                              "policy viewer close bar, centre top, width scale");
        s.nodes = {any("tiao", "the bar; its height is kept free of the text"),
                   any("close", "closes the viewer")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("yinsizhengce/yinsizhengce_shuping.csb",
                              "policy button of the home screen, centre bottom, width scale");
        s.nodes = {any("yinsizhengce", "holds one button per language")};
        addTagged(s.nodes, "yinsizhengce/anniu", 1, 12, NodeType::Any,
                  "policy button in language <tag>");
        files.push_back(s);
    }

    // Cross-promotion.
    files.push_back(studio("apps/apps_bj_shu.csb", "app wall background, centre, cover scale"));
    {
        StudioNeed s = studio("apps/apps_shu.csb", "app wall page, centre top, fit scale");
        s.nodes = {any("gundong", "scrolling content"), any("gundong/xin", "row of new apps")};
        // Each slot brings three needs, so the twelve slots add 36. The row "gundong/xin" they
        // belong to is already in the list; the more-apps container added next gets no slots here,
        // because its pages are a layout file of their own further down.
        for (int slot = 1; slot <= 12; ++slot) {
            addAppSlot(s.nodes, "gundong/xin/app#" + str(slot));
        }
        s.nodes.push_back(any("gundong/gengduo", "container of the more-apps pages"));
        s.nodes.push_back(any("end", "bottom marker"));
        s.nodes.push_back(any("close", "hidden by the game"));
        files.push_back(s);
    }
    {
        StudioNeed s = studio("apps/apps_shu_close.csb", "app wall close bar, left top, fit scale");
        s.nodes = {any("close", "closes the app wall")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("apps/apps_1ceng_shu.csb", "one more-apps page of 280 units");
        s.nodes = {any("gengduo", "holds the page's four slots")};
        // Tags start again at 1 because the page is a separate layout and its paths begin at its
        // own root. Slot 1 here, "gengduo/app#1", has nothing to do with "gundong/xin/app#1" on
        // the wall.
        for (int slot = 1; slot <= 4; ++slot) {
            addAppSlot(s.nodes, "gengduo/app#" + str(slot));
        }
        files.push_back(s);
    }
    {
        StudioNeed s = studio("apps/tuichu_shu.csb", "exit dialog, centre, fit scale");
        s.nodes = {any("gengduo", "app slots")};
        for (int slot = 1; slot <= 3; ++slot) {
            addAppSlot(s.nodes, "gengduo/app#" + str(slot));
            // Only the exit dialog has a play button inside the slot, so it is added here and not
            // in addAppSlot. That makes four needs per slot and twelve for the three slots.
            s.nodes.push_back(any("gengduo/app#" + str(slot) + "/wan", "play button of the slot"));
        }
        s.nodes.push_back(any("close", "closes the dialog"));
        s.nodes.push_back(any("tuichu", "quit the game"));
        s.nodes.push_back(any("more_apps", "opens the app wall"));
        files.push_back(s);
    }
    {
        StudioNeed s =
            studio("apps/app_zhanshi_shu.csb", "guess-you-like pop-up, centre, fit scale");
        s.nodes = {any("bg", "the panel"), any("bg/kuang_root", "app slots")};
        for (int slot = 1; slot <= 4; ++slot) {
            addAppSlot(s.nodes, "bg/kuang_root/app#" + str(slot));
        }
        s.nodes.push_back(any("bg/btn_more", "opens the app wall"));
        s.nodes.push_back(any("bg/btn_close", "closes the pop-up"));
        files.push_back(s);
    }
    {
        StudioNeed s =
            studio("apps/add_more_anim_node.csb",
                   "pop-out of three apps beside the more-games button, played once", true);
        s.nodes = {any("root", "the three app slots"), any("name_root", "their name labels"),
                   any("anzhuang_root", "their install buttons")};
        // addAppSlot does not fit this layout: slot, name and install button lie under three
        // different roots instead of one parent. The tag alone links them, so "root/app#2",
        // "name_root/name#2" and "anzhuang_root/anzhuang#2" form one slot, and the three ranges
        // must stay equal.
        addTagged(s.nodes, "root/app", 1, 3, NodeType::Any, "app slot, tag = slot");
        addTagged(s.nodes, "name_root/name", 1, 3, NodeType::Label, "name of slot <tag>");
        addTagged(s.nodes, "anzhuang_root/anzhuang", 1, 3, NodeType::Any,
                  "install button of slot <tag>");
        files.push_back(s);
    }
    {
        StudioNeed s = studio("moregames/moregames.csb", "home more-games button, left bottom");
        s.nodes = {sprite("moregames", "the button; its picture is set by the game")};
        files.push_back(s);
    }
    {
        StudioNeed s = studio("moregames/moregames_btn.csb", "button-bar more-games button");
        s.nodes = {sprite("moregames", "the button; its picture is set by the game")};
        files.push_back(s);
    }
}

// Lists single picture files as name and role. A name without a slash, such as "logo.png",
// resolves to "common/logo.png" through packPath for a kind other than sound or particle; a name
// with a slash is kept as it stands. Numbered families are written as loops, so their bounds
// decide how many files are demanded.
void addPictures(std::vector<FileNeed>& out) {
    // The lambda saves repeating the record type on each line. It captures the vector by
    // reference, so the entries land in the caller's list; a capture by value would not let
    // push_back compile in this lambda.
    auto add = [&out](std::string name, std::string role) {
        out.push_back(FileNeed{std::move(name), std::move(role)});
    };
    add("logo.png", "logo screen");
    add("logo_bj.png", "loading backdrop, stretched to the window");
    add("logo_cn.png", "loading logo");
    for (const char* button :
         {"set_on", "set_off", "home", "music_on", "music_off", "next", "save", "common", "map"}) {
        add(std::string("mainbtn_") + button + ".png", "button bar");
    }
    add("common/hui.png", "dimming layer, stretched to the window");
    add("xingxing.png", "screen star");
    for (const char* hand : {"head_click1", "head_click2", "head_move", "head_guide"}) {
        add(std::string(hand) + ".png", "guide hand");
    }
    add("zhuyi.png", "home notice");
    add("rateus/pingjia_zhongwen.png", "rate button");
    add("streak.png", "drag streak");
    add("lock_achievement.png", "lock badge of a locked ingredient");

    const std::string hm = "dount/JQ/HMzhizuoguocheng/";
    for (int kind = 1; kind <= 3; ++kind) {
        // The tray pictures share one number series with an offset per ingredient. Flour kinds 1
        // to 3 are files 9 to 11, milk kinds 1 to 3 are files 5 to 7, and butter, sugar and
        // chocolate take 2, 3 and 4 below. The egg has a picture in a different folder.
        add(hm + "daojulan/cailiao_" + str(kind + 8) + ".png", "flour " + str(kind) + " (tray)");
        add(hm + "daojulan/cailiao_" + str(kind + 4) + ".png", "milk " + str(kind) + " (tray)");
    }
    add(hm + "daojulan/cailiao_2.png", "butter (tray)");
    add(hm + "daojulan/cailiao_3.png", "sugar (tray)");
    add(hm + "daojulan/cailiao_4.png", "chocolate (tray)");
    add(hm + "jidan/jidan.png", "egg (tray)");
    for (int flavour = 1; flavour <= 2; ++flavour) {
        // In the dough station's files number 1 is chocolate and 2 is plain. The pressed rings
        // further down run the other way, with plain first, so an index must not be carried over
        // from one family to the other.
        const std::string which = flavour == 1 ? " (chocolate)" : " (plain)";
        add(hm + "mianhu/miantuan_" + str(flavour) + ".png", "dough ball" + which);
        add(hm + "mianhu/mianhu_" + str(flavour) + ".png", "batter" + which);
    }
    add(hm + "mianhu/jiaobanyuanwei.png", "plain batter being mixed");
    add(hm + "mianhu/jiaobanqiaokeli.png", "chocolate batter being mixed");
    add(hm + "mianhu/liuchuyuanwei.png", "plain batter stream");
    add(hm + "mianhu/liuchuqiaokeli.png", "chocolate batter stream");

    for (int flavour = 1; flavour <= 2; ++flavour) {
        // The file names repeat those of the dough balls above, but in another folder. The folder
        // is part of the entry, so both sets are needed.
        add("dount/JQ/XZcaozuo/miantuan_" + str(flavour) + ".png", "dough on the press");
    }
    for (int index = 1; index <= 8; ++index) {
        // Eight files cover four shapes in two flavours. Integer division gives the shape and the
        // remainder the flavour: index 3 gives (3 + 1) / 2 = 2 and is odd, so shape 2 plain; index
        // 4 gives 5 / 2 = 2 and is even, so shape 2 chocolate.
        add("dount/JQ/XZcaozuo/chengxing/chengxing_" + str(index) + ".png",
            "pressed raw ring, shape " + str((index + 1) / 2) +
                (index % 2 == 1 ? ", plain" : ", chocolate"));
    }
    // The order of these texts is the order of the look numbers in the file names, which count
    // from 1 while the array counts from 0. So "pingfangyouzha3_2.png" reads entry 1 and is golden
    // plain. The inner loop runs to 5, and raising it without adding a text would read past the
    // end of the array.
    const char* fryLooks[] = {"burnt", "golden plain", "golden chocolate", "raw plain",
                              "raw chocolate"};
    for (int shape = 1; shape <= 4; ++shape) {
        for (int look = 1; look <= 5; ++look) {
            add("dount/JQ/YZcaozuo/youzhacao/pingfangyouzha" + str(shape) + "_" + str(look) +
                    ".png",
                std::string("ring in the fryer, ") + fryLooks[look - 1]);
        }
    }
    for (int shape = 1; shape <= 4; ++shape) {
        // Each shape has its own folder, with subfolder 3 for the fried ring, 2 for the glaze and
        // 1 for the drizzle. That is 2 + 8 + 6 = 16 pictures per shape and 64 in total, because
        // these layers have to follow the outline of the ring.
        const std::string base = "dount/JQ/ZScaozuo/" + str(shape);
        for (int dough = 1; dough <= 2; ++dough) {
            add(base + "/3/tianquan_" + str(dough) + ".png", "fried ring");
        }
        for (int glaze = 1; glaze <= 8; ++glaze) {
            add(base + "/2/jiang_" + str(glaze) + ".png", "glaze " + str(glaze));
        }
        for (int drizzle = 1; drizzle <= 6; ++drizzle) {
            add(base + "/1/tiaojiang_" + str(drizzle) + ".png", "drizzle " + str(drizzle));
        }
    }
    for (int decoration = 1; decoration <= 6; ++decoration) {
        // Decorations do not depend on the shape, so this loop stands outside the shape loop.
        // Files count from 1 to 6 while topping numbers continue after the drizzles, hence the 6
        // added in the role: file 1 is decoration 7 and file 6 is decoration 12.
        add("dount/JQ/ZScaozuo/zhuangshicailiao_" + str(decoration) + ".png",
            "decoration " + str(decoration + 6));
    }

    // Eleven families with twelve files each, 132 entries in all. In the three ribbon families n
    // is not a box number: each group of boxes has a full set of twelve, though a group holds only
    // three or six boxes.
    for (int n = 1; n <= 12; ++n) {
        add("dount/BZ/hzxuanze/hezixuanze_" + str(n) + ".png", "box strip icon");
        add("dount/BZ/caidaixuanze/caidai_" + str(n) + ".png", "ribbon strip icon");
        add("dount/BZ/hezi/hezi_" + str(n) + ".png", "box body");
        add("dount/BZ/kaigai/kaigai_" + str(n) + ".png", "open lid");
        // The closed lids are the one family here with padded numbers: n = 9 gives "gaizi_09.png"
        // and n = 10 gives "gaizi_10.png". The std::string at the front is needed, as a literal
        // and the chosen character pointer cannot be added directly.
        add(std::string("dount/BZ/hezi/gaizi_") + (n > 9 ? "" : "0") + str(n) + ".png",
            "closed lid (two digits)");
        add("dount/BZ/hezi/heqian_" + str(n) + ".png", "box front");
        add("dount/BZ/hezi1caidai/he1caidai_" + str(n) + ".png", "ribbon on boxes 7 to 12");
        add("dount/BZ/hezi2caidai/he2caidai_" + str(n) + ".png", "ribbon on boxes 4 to 6");
        add("dount/BZ/hezi3caidai/he3caidai_" + str(n) + ".png", "ribbon on boxes 1 to 3");
        add("dount/BZ/hudiejie/hudiejie_" + str(n) + ".png", "bow");
        add("dount/JB/chengjiu_" + str(n) + ".png", "achievement badge");
    }

    add("printscreen/printscreen_alpha_bg.png", "screenshot backdrop");
    add("yinsizhengcekuang/video_loading.png", "loading spinner");
    add("hei.png", "black fill above the safe area");
    add("apps/more_new.png", "new-app badge");
    add("moregames/mainbtn_more_zh.png", "more-games button face");
    for (int n = 1; n <= 7; ++n) {
        add("moregames/" + str(n) + ".png", "more-games cycling picture");
    }
}

// Same form as addPictures, but the bare names belong to the particle folder: packPath turns
// "qi.plist" into "particle/qi.plist" when asked with FileKind::Particle. The entry under
// moregames has a slash and keeps its own folder.
void addParticles(std::vector<FileNeed>& out) {
    auto add = [&out](std::string name, std::string role) {
        out.push_back(FileNeed{std::move(name), std::move(role)});
    };
    add("xiaoxing.plist", "sparkle at a pressed button");
    for (int n = 1; n <= 3; ++n) {
        add("sanhua" + str(n) + ".plist", "confetti");
    }
    for (int n = 1; n <= 4; ++n) {
        add("xuanguan" + str(n) + ".plist", "sparkle on the active station");
    }
    add("qi.plist", "steam of the press");
    add("canzha.plist", "crumbs of a bite");
    for (int k = 1; k <= 6; ++k) {
        // The file number is six below the topping number, as with the decoration pictures:
        // "cailiao2_1.plist" belongs to decoration 7. Both loops must cover the same six
        // decorations.
        add("cailiao2_" + str(k) + ".plist", "sprinkles of decoration " + str(k + 6));
    }
    add("jiesuochengjiu.plist", "sparkle on an unlocked ingredient");
    add("moregames/anniu_gen.plist", "sparkle running round the more-games button");
}

void addSounds(std::vector<FileNeed>& out) {
    auto add = [&out](std::string name, std::string role) {
        out.push_back(FileNeed{std::move(name), std::move(role)});
    };
    add("sound/bg.mp3", "background music, loops");
    // Names are mostly bare and get "sound/" from packPath with FileKind::Sound, so
    // "click_btn.mp3" becomes "sound/click_btn.mp3". The last two rows name their own folder and
    // are left alone by it, just as the music above already carries its folder.
    const std::pair<const char*, const char*> effects[] = {
        {"click_btn.mp3", "button click"},
        {"lingling.mp3", "next button appears"},
        {"dress.mp3", "sparkle of a chosen item"},
        {"anniuA.mp3", "drag starts"},
        {"chuansong.mp3", "conveyor, loops"},
        {"daomianfen.mp3", "pouring flour or sugar, loops"},
        {"daoyeti.mp3", "pouring milk, loops"},
        {"jidanpo.mp3", "egg cracks"},
        {"jiaobanji.mp3", "mixer, loops"},
        {"kaizhamen.mp3", "gate opens"},
        {"yamian.mp3", "press goes down"},
        {"paiqi.mp3", "press lets off steam"},
        {"dahuo.mp3", "fire switch"},
        {"youzha.mp3", "frying, loops"},
        {"lvdeng.mp3", "golden, loops"},
        {"hongdeng.mp3", "burnt warning, loops"},
        {"jijiang.mp3", "drizzle, loops"},
        {"satang.mp3", "sprinkles, loops"},
        {"xiao.mp3", "girl giggles"},
        {"chidongxi.mp3", "eating, loops"},
        {"gaoxing.mp3", "girl is happy"},
        {"shengqi.mp3", "girl cries"},
        {"hecai.mp3", "cheers"},
        {"xiangji.mp3", "camera shutter"},
        {"doudou.mp3", "policy button"},
        {"yinsizhengce_res/tanchukuang.mp3", "consent dialog opens"},
        {"yinsizhengce_res/tanjinkuang.mp3", "consent given"}};
    for (const auto& [name, role] : effects) {
        add(name, role);
    }
}

// Fills a fresh table by value. Each step writes to a different vector, so their order does not
// matter, but within a vector the entries keep the order in which they were added.
AssetTable buildTable() {
    AssetTable table;
    addStudioFiles(table);
    addPictures(table.pictures);
    addParticles(table.particles);
    // The font has no slash in its name, so packPath places it under "common/". The language files
    // below carry their folder with them, for example "language/language_eyu.xml", and pass
    // through unchanged.
    table.fonts.push_back(FileNeed{"shu.fnt", "digits of the fly label and progress numbers"});
    for (const char* name : {"zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
                             "yinniyu", "eyu", "fayu", "hanyu", "riyu", "taiyu"}) {
        table.languages.push_back(
            FileNeed{std::string("language/language_") + name + ".xml", "texts of a language"});
    }
    addSounds(table.sounds);
    return table;
}

}  // namespace

// Gives the lower-case name of a node type. The results are string literals, so the pointer stays
// valid and must not be freed.
const char* nodeTypeName(NodeType type) {
    switch (type) {
        case NodeType::Node:
            return "node";
        case NodeType::Sprite:
            return "sprite";
        case NodeType::Label:
            return "label";
        case NodeType::BmFont:
            return "bmfont";
        case NodeType::LoadingBar:
            return "loadingbar";
        case NodeType::Particle:
            return "particle";
        // Any leaves the switch and shares the final return with values outside the enum. Having
        // no default case lets a compiler warn when a new NodeType is added without a name; until
        // it gets one, such a type would come out as "any".
        case NodeType::Any:
            break;
    }
    return "any";
}

const AssetTable& gameAssetTable() {
    // The table is built on the first call and kept until the program ends, so later calls cost
    // nothing and references into it stay valid. The language guarantees a single construction
    // even if several threads make the first call together. If building throws, the next call
    // tries again.
    static const AssetTable table = buildTable();
    return table;
}

const std::vector<std::string>& searchFolders() {
    // The folders named here are the same three prefixes that packPath puts in front of bare
    // names, so the two should be changed together. Each ends in a slash, which lets a file name
    // be appended directly. The vector keeps this order for callers that walk through it.
    static const std::vector<std::string> folders = {"", "common/", "sound/", "particle/"};
    return folders;
}

std::string packPath(const std::string& name, FileKind kind) {
    // A slash anywhere in the name means it already holds its folder, and the kind is then
    // ignored: "moregames/3.png" comes back as it is. Without this test "sound/bg.mp3" would turn
    // into "sound/sound/bg.mp3". The function only joins text and does not check that the file
    // exists.
    if (name.find('/') != std::string::npos) {
        return name;
    }
    switch (kind) {
        case FileKind::Sound:
            return "sound/" + name;
        case FileKind::Particle:
            return "particle/" + name;
        // Kinds other than sound and particle share the common folder, so a new FileKind lands
        // there too unless it gets a case of its own.
        default:
            return "common/" + name;
    }
}

}  // namespace assets
