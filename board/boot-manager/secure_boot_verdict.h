#pragma once

namespace qv::board {

// The stock core refuses an unsigned loader with kAccessDenied, about which the product tells the
// user nothing. After this call the verdict is kSecurityViolation: the core then loads the image,
// but still refuses to start it.
void ReportRefusedLoadersAsViolations();

}  // namespace qv::board
