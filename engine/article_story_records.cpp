/*
 * Reads the header of a news story and the bodies of stories and articles into the caller's
 * buffer.
 */
#include "engine/article_story_records.h"

#include "dravlinw.h"

namespace dravlin::engine {

bool ReadEnsStoryHeader(EnsStoryHeader& story, InputFile& in, bool convert) {
    // The fields are read in file order; the first failure ends the chain and leaves the later
    // ones untouched.
    return ReadU16(in, story.unknownWord) && ReadU32(in, story.storyNumber) &&
           ReadCimDateTime(in, story.creationDate) && ReadCimString(story.wireId, in, convert) &&
           ReadCimString(story.title, in, convert) && ReadU32(in, story.storySize);
}

uint16_t ReadStoryBody(char* buffer, const EnsStoryHeader& story, InputFile& in, bool convert) {
    // Refused before the block is read; a size of exactly kMaxBodyLength still passes.
    if (story.storySize > kMaxBodyLength) return STATUS_BODY_ERROR;
    return ReadCimBlock(buffer, story.storySize, in, convert) == 0 ? STATUS_BODY_ERROR : STATUS_OK;
}

uint16_t ReadArticleBody(char* buffer, const CommonHeader& header, InputFile& in, bool convert) {
    return ReadBody(buffer, header.PresentationSize(), in, convert);
}

}  // namespace dravlin::engine
