// Films and snapshots of the 3D view through the corvane command.
#include <cstdio>
#include <fstream>

#include "host_fixture.h"

namespace {

// Every test runs in a tree holding one crate scenario, with a box mesh and its configuration.
class FilmCommand : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Four triangles over four corners make a closed tetrahedron.
        writeMesh("Box", "g body\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4\nf 1 3 4\nf 2 3 4\n");
        writeConfig("Crate", "", "Size = 1\nMesh = Box\n");
        writeFile("Scenarios/one.scn", "FOCUS A\nVESSEL A Crate\n  POS 0 0\nEND\n");
    }
    // Width and height of a PNG file from its header; 0 when it is none.
    std::pair<int, int> pngSize(const std::string& path) {
        // A PNG starts with an eight-byte signature whose bytes 1 to 3 are "PNG", then the IHDR
        // chunk with its length and type; width and height follow at offsets 16 and 20.
        std::ifstream in(path, std::ios::binary);
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
            return {0, 0};
        // Big-endian 32-bit value, as PNG stores it.
        auto word = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
        return {word(16), word(20)};
    }
};

TEST_F(FilmCommand, FilmHasAFrameForEachPeriodOfSimulationTime) {
    const CommandResult r = runCorvane(
        "run Scenarios/one.scn --time 1 --film out.mp4 --film-size 64x48 --film-fps 10 --film-camera ground");
    ASSERT_EQ(r.status, 0) << r.out;
    // One second at 10 frames a second gives frames at 0, 0.1, …, 1.0, so eleven in all.
    EXPECT_NE(r.out.find("film (11 frames): out.mp4"), std::string::npos) << r.out;
    // ffmpeg's own reader counts what was encoded.
    const std::string probe = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                              "stream=width,height,nb_read_frames -of csv=p=0 '" +
                              root() + "/out.mp4'";
    // With csv=p=0, ffprobe prints one line: width, height and frames read.
    FILE* p = popen(probe.c_str(), "r");
    ASSERT_TRUE(p);
    char line[128] = {};
    // Only the first line is read, which is the only video stream selected.
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), "64,48,11\n");
}

TEST_F(FilmCommand, SnapshotWritesThePictureOfTheViewAtTheViewportSize) {
    // Each key line has a time in seconds, the command, a file, and optionally a camera.
    writeFile("shots.keys", "0.2 snapshot a.png\n0.4 snapshot b.png ground\n");
    const CommandResult r = runCorvane("run Scenarios/one.scn --time 0.5 --keys shots.keys --viewport 80x60 "
                                       "--pictures shots");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("3D view at 0.20 s: shots/a.png"), std::string::npos) << r.out;
    EXPECT_EQ(pngSize(root() + "/shots/a.png"), std::make_pair(80, 60));
    EXPECT_EQ(pngSize(root() + "/shots/b.png"), std::make_pair(80, 60));
}

TEST_F(FilmCommand, BadFilmOptionsAreRefused) {
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    // Rejected option values are expected to exit with 2, and an output path that cannot be
    // written with 1.
    const Case cases[] = {
        // arguments                                        status  says
        {"--film f.mp4 --film-camera sky", 2, "--film-camera"},
        {"--film f.mp4 --film-size 10", 2, "--film-size"},
        {"--film f.mp4 --film-fps 0", 2, "--film-fps"},
        {"--film no/such/folder/f.mp4", 1, "no/such/folder/f.mp4"},
    };
    for (const Case& c : cases) {
        // A short 0.1 s run is enough for the options to be checked.
        const CommandResult r = runCorvane(std::string("run Scenarios/one.scn --time 0.1 ") + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
    }
}

} // namespace
