#pragma once

namespace kyvadlo {

// The wording of everything the dialogue shows. The original is the
// dialogue's own Czech without diacritics, exactly as it has always read.
enum class Edition : unsigned char { original };

}  // namespace kyvadlo
