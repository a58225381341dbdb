// Field helpers for the writers and readers of the older estimate formats, of
// ガルダン's formats and of ペルカ's format: which detail-grid columns a format
// carries, copying text into fixed-width record fields, and turning the
// Microsoft Binary Format reals of the oldest files into IEEE reals.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace nm {

// Column filters; names compare exactly, case included.
// Detail fields the older own formats do not have: "fBikou2", "fKake1",
// "fExpCD1", "fExpCD2", "fMasTan", "fMasGen", "fFSiki1", "fFSiki2",
// "fTeiTan", "fTeiKin", "fFTanCD", and any name containing "fKaMei" or
// "fMKake".
bool UseMeiFieldOld(const QString& name);
// Expense fields the older own formats do not have.
bool UseExpenseFieldOld(const QString& name);
// Detail fields of ガルダン version 1 and later.
bool UseGaldanMeiField(const QString& name);
// Media fields added by ガルダン version 2.
bool UseGaldanMediaField(const QString& name);
// Fields added by ガルダン version 3.
bool UseGaldanV3Field(const QString& name);

// Copies every byte of `ansi` to `target`, without a terminator; the rest of
// the field keeps what it held. The field must be at least as long as the text.
void StrToFixField(char* target, const QByteArray& ansi);
// The same for at most `n` bytes.
void StrToFixFieldN(char* target, const QByteArray& ansi, uint16_t n);

// Converts, in place, an 8-byte Microsoft Binary Format double (exponent in
// byte 7, biased by 129; sign in bit 7 of byte 6) into an IEEE double in
// little-endian order. The three lowest mantissa bits are dropped; a zero
// exponent gives 0.0.
void MbfToDouble(unsigned char bytes[8]);
// Converts, in place, a 4-byte Microsoft Binary Format single into an IEEE
// single; an exponent below 2 gives 0.0.
void MbfToSingle(unsigned char bytes[4]);

}  // namespace nm
