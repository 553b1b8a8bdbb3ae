#pragma once
// The envelope around a stored bar layout: a mark, a version, the length and a
// SHA-256 checksum of what it holds, all checked before any of the layout is
// read. The docking state inside is read by a reader that trusts its bytes, so
// only bytes this program wrote and nobody changed since may reach it.

#include <QByteArray>

#include <optional>
#include <string>

namespace rux::frame {

QByteArray SealBarLayout(const QByteArray& record);
// The record inside the envelope; nothing when the envelope is missing, of
// another version, cut or changed, with the reason in why.
std::optional<QByteArray> OpenBarLayout(const QByteArray& sealed, std::wstring* why);

} // namespace rux::frame
