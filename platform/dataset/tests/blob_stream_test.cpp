#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "mem_table.h"
#include "platform/dataset/field_classes.h"

namespace blob_stream_test {

namespace {
// Every byte value, zero bytes included, several times over.
std::string binaryBytes() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    }
    bytes += std::string(5, '\0');
    return bytes;
}

// A memory table with a picture column beside the memo.
std::unique_ptr<TMemDataSet> makePictures() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("NUMBER", ftInteger);
    ds->FieldDefs().Add("FORM", ftBlob);
    ds->FieldDefs().Add("NOTES", ftMemo);
    ds->Open();
    return ds;
}
}  // namespace

TEST(BlobStream, BinaryContentsRoundTripByteForByte) {
    auto ds = makePictures();
    auto& form = static_cast<TBlobField&>(ds->FieldByName("FORM"));
    const std::string bytes = binaryBytes();

    ds->Append();
    ds->FieldByName("NUMBER").SetAsInteger(1);
    EXPECT_TRUE(form.IsNull());
    TMemoryStream source(bytes);
    source.Seek(100, soBeginning);  // the whole stream is taken, wherever it stands
    form.LoadFromStream(source);
    EXPECT_TRUE(form.Modified());
    ds->Post();

    ds->Append();
    ds->FieldByName("NUMBER").SetAsInteger(2);
    ds->FieldByName("NOTES").SetAsString(std::string("line\r\n\0tail", 11));
    ds->Post();

    ds->First();
    EXPECT_EQ(form.BlobSize(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(form.AsString(), bytes);
    TMemoryStream target;
    form.SaveToStream(target);
    EXPECT_EQ(target.Bytes(), bytes);
    EXPECT_TRUE(ds->FieldByName("NOTES").IsNull());
    ds->Next();
    EXPECT_EQ(ds->FieldByName("NOTES").AsString(), std::string("line\r\n\0tail", 11));
    EXPECT_TRUE(form.IsNull());
    EXPECT_EQ(form.BlobSize(), 0);

    // Through a file and back.
    std::string path = ::testing::TempDir() + "blob_stream_test.bin";
    ds->First();
    form.SaveToFile(path);
    ds->Next();
    ds->Edit();
    form.LoadFromFile(path);
    ds->Post();
    EXPECT_EQ(form.AsString(), bytes);
    std::remove(path.c_str());
    try {
        ds->Edit();
        form.LoadFromFile(path);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    ds->Cancel();
}

TEST(BlobStream, StreamsFollowTheStateRules) {
    auto ds = makePictures();
    ds->AppendRecord({Variant(1), Variant("abc")});
    auto& form = ds->FieldByName("FORM");
    EXPECT_EQ(form.AsString(), "abc");

    // Reading is allowed in browse state, writing is not.
    auto reader = ds->CreateBlobStream(form, bmRead);
    char buf[8];
    EXPECT_EQ(reader->Read(buf, 8), 3);
    EXPECT_EQ(reader->Read(buf, 8), 0);
    try {
        ds->CreateBlobStream(form, bmWrite);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
    }

    // A write inside the contents drops what followed; nothing reaches the record before
    // Commit, and Cancel drops the committed change.
    ds->Edit();
    auto writer = ds->CreateBlobStream(form, bmReadWrite);
    writer->Seek(1, soBeginning);
    writer->Write("Z", 1);
    EXPECT_EQ(writer->Size(), 2);
    EXPECT_EQ(form.AsString(), "abc");
    writer->Commit();
    EXPECT_EQ(form.AsString(), "aZ");
    EXPECT_TRUE(ds->Modified());
    ds->Cancel();
    EXPECT_EQ(form.AsString(), "abc");

    form.SetReadOnly(true);
    ds->Edit();
    EXPECT_THROW(ds->CreateBlobStream(form, bmWrite), EDatabaseError);
    ds->Cancel();

    // An emptied blob is null.
    form.SetReadOnly(false);
    ds->Edit();
    form.Clear();
    ds->Post();
    EXPECT_TRUE(form.IsNull());
}

namespace {
// A dataset whose character sets differ: letters swap case on the way to the stored form.
class SwappedCase : public TMemDataSet {
  public:
    int Translate(const char* source, char* dest, bool) override {
        int n = 0;
        for (; source[n]; ++n) {
            char c = source[n];
            if (c >= 'a' && c <= 'z') {
                c -= 32;
            } else if (c >= 'A' && c <= 'Z') {
                c += 32;
            }
            dest[n] = c;
        }
        dest[n] = '\0';
        return n;
    }
};
}  // namespace

TEST(BlobStream, TextFieldsPassThroughTheDatasetsTranslation) {
    SwappedCase ds;
    ds.FieldDefs().Add("NAME", ftString, 8);
    ds.Open();
    ds.Append();
    ds.FieldByName("NAME").SetAsString("Smith");
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "Smith");
    ds.FieldByName("NAME").SetTransliterate(false);
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "sMITH");  // as stored
    ds.Post();
}

}  // namespace blob_stream_test
