#pragma once

#include <string>

#include "../badinput/hostile_site.h"

// The sites the hostile New Map test draws, each made in a scratch directory.
namespace veltrane::testing::hostile_sites {

// index.htm linking a.htm (there) and gone.htm (not), in `dir` + "/" + `sub`.
void WriteSmallSite(const ScratchDirectory& dir, const std::string& sub);

// A home page of every hostile kind of file a site can hold, beside index.htm.
void WriteOddHomePages(const ScratchDirectory& dir);

// Links and pages whose hosts and schemes are odd, against the site fields.
void WriteOddHostSite(const ScratchDirectory& dir);

// A page of 200 MB: text full of "<" that starts no link, a link at each end.
void WriteHugePage(const ScratchDirectory& dir);

// One page with 100,000 links, every tenth to a file that is there.
void WriteManyLinks(const ScratchDirectory& dir);

// index.htm -> c1.htm -> ... -> c2000.htm, each page also linking the home page.
void WriteChain(const ScratchDirectory& dir);

// Pages of binary bytes: NUL bytes, bytes above 127, a truncated tag at the end.
void WriteBinaryPages(const ScratchDirectory& dir);

// Link names of control characters, line ends, direction marks and combining
// marks, a target of 100,000 characters and one of 255 bytes above 127.
void WriteOddNames(const ScratchDirectory& dir);

}  // namespace veltrane::testing::hostile_sites
