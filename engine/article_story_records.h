// The records of display article and news story files: an article is its common header and a
// body of the presentation size; a story has a story header and its body as a length-prefixed
// block.
#pragma once

#include <cstdint>

#include "engine/cim_records.h"

namespace dravlin::engine {

// The record after the common header of a news story.
struct EnsStoryHeader {
    uint16_t unknownWord = 0;
    uint32_t storyNumber = 0;
    CimDateTime creationDate;
    CimString wireId;
    CimString title;
    uint32_t storySize = 0;  // the largest body length the file may announce
};

bool ReadEnsStoryHeader(EnsStoryHeader& story, InputFile& in, bool convert);

// The bodies into a work buffer; STATUS_OK or STATUS_BODY_ERROR.
uint16_t ReadStoryBody(char* buffer, const EnsStoryHeader& story, InputFile& in, bool convert);
uint16_t ReadArticleBody(char* buffer, const CommonHeader& header, InputFile& in, bool convert);

}  // namespace dravlin::engine
