#include "Gallery.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

using host::Gallery;

namespace {

// Has the opening and closing bytes of a JPEG around plain filler. Tests add a word at the end so
// that one saved picture can be told from another.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(600, '\x11') + "\xFF\xD9";

} // namespace

TEST(Gallery, EverySaveAddsANewFileAndKeepsTheEarlierOnes) {
    TestFolder folder;
    const auto picture = folder / "writable/my_image.jpg";
    const Gallery gallery(folder / "Pictures/Brisolane");
    // Numbering goes on from the highest number held and does not fill gaps: with only 0007 there,
    // the next files are 0008 and 0009, not 0001.
    writeFile(folder / "Pictures/Brisolane/Brisolane-0007.jpg", "a picture the player kept");

    writeFile(picture, kJpeg + "first");
    const auto first = gallery.add(picture);
    // Writes over the same source file, so the first gallery file keeps its content only if it is
    // a copy of its own.
    writeFile(picture, kJpeg + "second");
    const auto second = gallery.add(picture);

    ASSERT_TRUE(first.ok) << first.message;
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(first.file.filename(), "Brisolane-0008.jpg");
    EXPECT_EQ(second.file.filename(), "Brisolane-0009.jpg");
    EXPECT_EQ(readFile(first.file), kJpeg + "first");
    EXPECT_EQ(readFile(second.file), kJpeg + "second");
    EXPECT_EQ(readFile(folder / "Pictures/Brisolane/Brisolane-0007.jpg"), "a picture the player kept");
}

TEST(Gallery, ANumberRememberedElsewhereCountsLikeAFileInTheFolder) {
    TestFolder folder;
    Gallery gallery(folder / "Pictures/Brisolane");
    writeFile(folder / "Pictures/Brisolane/Brisolane-0003.jpg", "a picture still here");
    gallery.numberPast(41); // pictures that left the folder
    gallery.numberPast(12); // an older number lowers nothing
    EXPECT_EQ(gallery.add(std::vector<char>(kJpeg.begin(), kJpeg.end())).file.filename(),
              "Brisolane-0042.jpg");

    gallery.numberPast(1);
    writeFile(folder / "Pictures/Brisolane/Brisolane-0050.jpg", "a higher file still wins");
    EXPECT_EQ(gallery.add(std::vector<char>(kJpeg.begin(), kJpeg.end())).file.filename(),
              "Brisolane-0051.jpg");
}

TEST(Gallery, AMissingOrBrokenPictureIsReportedAndAddsNothing) {
    TestFolder folder;
    const Gallery gallery(folder / "Pictures/Brisolane");
    writeFile(folder / "not-a-jpeg.jpg", "plain text");
    writeFile(folder / "empty.jpg", "");

    for (const char* name : {"missing.jpg", "not-a-jpeg.jpg", "empty.jpg"}) {
        const auto result = gallery.add(folder / name);
        EXPECT_FALSE(result.ok) << name;
        EXPECT_FALSE(result.message.empty());
    }
    // A refused picture must not use up a number or leave an empty file.
    EXPECT_FALSE(std::filesystem::exists(folder / "Pictures/Brisolane/Brisolane-0001.jpg"));
}

TEST(Gallery, AGalleryThatCannotBeCreatedIsReported) {
    TestFolder folder;
    writeFile(folder / "my_image.jpg", kJpeg);
    // A plain file called Pictures makes it impossible to create a folder beneath it.
    writeFile(folder / "Pictures", "a file where the folder should be");

    const auto result = Gallery(folder / "Pictures/Brisolane").add(folder / "my_image.jpg");

    EXPECT_FALSE(result.ok);
}

TEST(Gallery, NumbersStopAtTheLargestIntAndNothingIsOverwritten) {
    struct Case {
        std::vector<std::string> held;
        std::string saved; // empty: the save fails
    };
    // The largest 32-bit int is 2147483647. One more than 2147483646 still fits, but after
    // 2147483647 there is no next number and the save fails. Larger numbers are passed over, so
    // 0041 leads to 0042 although two bigger ones are present. Names with anything but digits
    // between the dash and the ending do not count, so the last case starts at 0001.
    const std::vector<Case> cases = {
        {{"Brisolane-2147483646.jpg"}, "Brisolane-2147483647.jpg"},
        {{"Brisolane-2147483647.jpg"}, ""},
        {{"Brisolane-0041.jpg", "Brisolane-99999999999.jpg", "Brisolane-2147483648.jpg"},
         "Brisolane-0042.jpg"},
        {{"Brisolane--3.jpg", "Brisolane-+7.jpg", "Brisolane-12 (copy).jpg", "Brisolane-.jpg"},
         "Brisolane-0001.jpg"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const Gallery gallery(folder / "gallery");
        for (const std::string& name : c.held) {
            writeFile(folder / "gallery" / name, "kept " + name);
        }
        writeFile(folder / "my_image.jpg", kJpeg);

        const auto result = gallery.add(folder / "my_image.jpg");

        EXPECT_EQ(result.ok, !c.saved.empty()) << c.held[0];
        // A message is given on success as well as on failure.
        EXPECT_FALSE(result.message.empty());
        std::vector<std::string> expected = c.held;
        if (result.ok) {
            EXPECT_EQ(result.file.filename(), c.saved);
            EXPECT_EQ(readFile(result.file), kJpeg);
            expected.push_back(c.saved);
        }
        // The new name was added at the end, so the list is sorted before it is compared.
        // Comparing the whole folder also shows any leftover file, not just the expected one.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listTree(folder / "gallery"), expected) << c.held[0];
        for (const std::string& name : c.held) {
            EXPECT_EQ(readFile(folder / "gallery" / name), "kept " + name);
        }
    }
}
