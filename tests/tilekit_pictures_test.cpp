// tilekit import of sheets in the picture formats the editor reads, each
// made by a real tool (tests/pictures/make_pictures.sh): the work is the
// one the same sheet gives as the PNG the tool reads it back into, whether
// it keeps its indices or goes through the allocation; a sheet cut short is
// refused with its format named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tilekit_run.h"

namespace {

using tkrun::Outcome;

const std::string MADE = TILESMITH_BUILD_DIR "/test-pictures/";

TEST(TilekitPictures, ImportTakesEachFormatAsItsPng) {
    // Indexed, kept as they are, and of true colours with clear pixels,
    // through the allocation; each beside a PNG of its own kind.
    for (const char* name : {"gif_pil.gif", "pcx8_pil.pcx", "tga_mapped.tga", "bmp24.bmp", "tga32_rle.tga",
                             "qoi_rgba.qoi", "bmp32_alpha.bmp", "webp_lossless.webp", "tiff_lzw.tif"}) {
        SCOPED_TRACE(name);
        const std::string file = name;
        const std::string ref = file.substr(0, file.rfind('.')) + ".ref.png";
        const std::string dir = tkrun::fresh_dir();
        std::filesystem::copy_file(MADE + file, dir + "/" + file);
        std::filesystem::copy_file(MADE + ref, dir + "/sheet.png");
        const Outcome from_picture = tkrun::tilekit(dir, "import " + file + " a.til");
        const Outcome from_png = tkrun::tilekit(dir, "import sheet.png b.til");
        ASSERT_EQ(from_picture.status, 0) << from_picture.err;
        ASSERT_EQ(from_png.status, 0) << from_png.err;
        EXPECT_EQ(tkrun::slurp(dir + "/a.til"), tkrun::slurp(dir + "/b.til"));
        EXPECT_EQ(from_picture.out.substr(from_picture.out.find(':')), from_png.out.substr(from_png.out.find(':')));
    }
}

TEST(TilekitPictures, ASheetCutShortIsRefusedWithItsFormatNamed) {
    const std::string dir = tkrun::fresh_dir();
    const std::string whole = tkrun::slurp(MADE + "gif_pil.gif");
    {
        std::FILE* f = std::fopen((dir + "/cut.gif").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(whole.data(), 1, whole.size() / 2, f);
        std::fclose(f);
    }
    const Outcome run = tkrun::tilekit(dir, "import cut.gif a.til");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cut.gif: a damaged or unreadable GIF"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.til"));
}

}  // namespace
