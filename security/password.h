#pragma once
// Users' passwords. The login turns code and password into a transformed
// form (a one-way derivation; an old launcher's command-line login passes it
// as its second word where the site allows that, see session/loginticket.h);
// the database keeps only an Argon2id hash of that form.

#include <QString>

// BLAKE2b-256 of the trimmed code followed by the trimmed password, keyed
// with this system's login domain, as 64 lower-case hexadecimal digits.
QString TransformPassword(const QString &codeAndPassword);
QString TransformPassword(const QString &userCode, const QString &password);

// Argon2id (libsodium's interactive limits); the text carries its own salt
// and parameters. Empty when the library cannot hash (out of memory).
QString HashTransformedPassword(const QString &transformed);
// True when `transformed` matches `hash`; false for an empty or damaged hash.
bool VerifyTransformedPassword(const QString &hash, const QString &transformed);
// Spends the time of one verification without a stored hash, so that an
// unknown user code takes as long as a wrong password.
void VerifyAgainstNothing(const QString &transformed);

// libsodium must be initialised once; every routine above does it.
bool InitSodium();
