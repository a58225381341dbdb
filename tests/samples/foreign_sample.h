// The partner products' estimate files written from their formats' field
// tables: ガルダン versions 1 to 3 (.gd1, 514-byte records; .gd2, 539-byte
// records; .gd3, 729-byte records) and ペルカ (.pk1, 546-byte records), with the models they are made from and the damaged
// variants a reader must refuse.
#pragma once

#include "samples/legacy_sample.h"
#include "samples/sample_model.h"

#include <QByteArray>

#include <vector>

namespace nm::samples {

inline constexpr int kGd1RecordSize = 514;
inline constexpr int kGd2RecordSize = 539;
inline constexpr int kGd3RecordSize = 729;
inline constexpr int kPk1RecordSize = 546;

enum class Product { Galdan1, Galdan2, Galdan3, Pk1 };

// One field of a partner product's fixed record.
struct ForeignField {
    const char* name;
    int offset;
    int width;
    FieldType type;
    bool textNumber = false;  // a text column that holds the number
};

// Models of what the import tables hold after a file of the product has
// been read: line rows keyed by the import columns (a call of construction
// item n has fHinCD "0" and fCKouNo n; the rate name is fBuMei). The
// ガルダン models fill the fields only that product writes. Every text fits
// its field, so a file written from a model reads back to it. The .gd2
// models add a picture of 1000 bytes, three long texts, the report names of
// slots 1, 2, 3 and 10 and the layout file of slot 3 (switched on); the
// .gd3 models also a memo page 1 and the memo tab captions.
SampleModel foreignSmallModel(Product product);
// 20,000 lines over 300 items (item 0 of 999 lines).
SampleModel foreignLargeModel(Product product);
// The header only.
SampleModel foreignEmptyModel(Product product);

// The item kind in ガルダン's numbering, as its reader derives it.
int galdanItemKind(int hinsyu);

// The .gd1 file of the model. `ownFields` false: the fields only ガルダン
// writes are zero, as this program's writer leaves them.
QByteArray gd1Bytes(const SampleModel& model, bool ownFields = true);
// The .gd2 file of the model: version 200, pictures and long texts after
// their lines, "ren" records of the named slots, then the model's layouts.
QByteArray gd2Bytes(const SampleModel& model, bool ownFields = true);
// The .gd3 file of the model: version 300, memo pages 0 and 1.
QByteArray gd3Bytes(const SampleModel& model, bool ownFields = true);
// The .pk1 file of the model.
QByteArray pk1Bytes(const SampleModel& model);

// The field tables: kinds 0-2 (header records), 3 (line), 4 (item slot 0;
// slot s lies s * width further).
const std::vector<ForeignField>& foreignFields(Product product, int kind);
// The fields of a record kind (0 to 4) that only ガルダン writes.
bool isGaldanOwnField(int kind, const char* name, Product product = Product::Galdan1);

// small, empty, zero bytes, cut short, out of order, header records twice;
// `large` adds the large sample.
std::vector<SampleFile> gd1Samples(bool large);
std::vector<SampleFile> gd2Samples(bool large);
std::vector<SampleFile> gd3Samples(bool large);
std::vector<SampleFile> pk1Samples(bool large);

}  // namespace nm::samples
