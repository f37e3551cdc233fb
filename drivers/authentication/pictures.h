// The embedded pictures, which draw_pictures.py makes when the driver is built.
#pragma once

#include "qv/message_dialog.h"

namespace qv::authentication {

extern const DialogPictureRecord kSelectUserPicture;
extern const DialogPictureRecord kFingerprintPicture;

}  // namespace qv::authentication
