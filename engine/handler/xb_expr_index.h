#pragma once

#include <memory>
#include <string>

#include "xb_indx.h"

class TxbExpUserLink;

// A key or FOR expression of an index tag, compiled with the link of the tag's table. The
// tag's format value for STR without a width (CDX and MDX 10, NDX 1, NTX -1) is written into
// the link first. Raises EXbExpression for a text that does not compile.
std::unique_ptr<IndexExpression> xbCompileIndexExpression(TxbExpUserLink* link,
                                                          const std::string& text, int strWidth);
