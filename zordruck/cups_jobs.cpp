#include "zordruck/cups_jobs.h"

#include <cups/cups.h>

#include <cstdio>

namespace zor::zordruck {

bool ListDestinations(std::vector<std::string>& names, CupsFailure& failure) {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  const ipp_status_t status = cupsLastError();
  names.clear();
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;  // the printer itself is listed once
    if (dests[i].is_default) names.insert(names.begin(), dests[i].name);
    else names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  // No destinations and a server error: there is no scheduler to ask.
  if (count == 0 && status >= IPP_STATUS_ERROR_INTERNAL) {
    failure.ippStatus = status;
    failure.reason = GermanReason(status);
    return false;
  }
  return true;
}

std::string GermanReason(int ippStatus) {
  switch (ippStatus) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return "Diesen Drucker gibt es im System nicht (mehr).";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
      return "Der Drucker nimmt zur Zeit keine Aufträge an.";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return "Sie dürfen auf diesem Drucker nicht drucken.";
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
      return "Der Drucker nimmt dieses Datenformat nicht an.";
    case IPP_STATUS_ERROR_BUSY:
      return "Der Drucker ist gerade belegt.";
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
      return "Die Warteschlange des Druckers ist voll.";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return "Der Druckdienst (CUPS) ist nicht erreichbar.";
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "Der Druckdienst meldet Fehler 0x%04X.", static_cast<unsigned>(ippStatus));
      return text;
    }
  }
}

namespace {

bool Failed(CupsFailure& failure) {
  failure.ippStatus = static_cast<int>(cupsLastError());
  failure.reason = GermanReason(failure.ippStatus);
  return false;
}

}  // namespace

bool SubmitJob(std::string_view destination, JobFormat format, std::string_view bytes, int& jobId,
               CupsFailure& failure) {
  const std::string name(destination);
  const std::string title(kJobTitle);
  // An unknown queue is told as such; the scheduler would only say that
  // the job could not be created.
  // An empty name would ask libcups for the default queue: "CUPS:" alone
  // names no printer.
  cups_dest_t* dest = name.empty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (dest == nullptr) {
    // libcups says "not found" also when no scheduler answers at all.
    std::vector<std::string> names;
    if (!ListDestinations(names, failure)) return false;
    failure.ippStatus = IPP_STATUS_ERROR_NOT_FOUND;
    failure.reason = GermanReason(failure.ippStatus);
    return false;
  }
  cupsFreeDests(1, dest);
  jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
  if (jobId == 0) return Failed(failure);
  const char* mime = format == JobFormat::kPdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), jobId, title.c_str(), mime, 1) != HTTP_STATUS_CONTINUE)
    return Failed(failure);
  constexpr std::size_t kChunk = 65536;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::string_view piece = bytes.substr(at, kChunk);
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, piece.data(), piece.size()) != HTTP_STATUS_CONTINUE) {
      (void)cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
      return Failed(failure);
    }
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) != IPP_STATUS_OK) return Failed(failure);
  return true;
}

}  // namespace zor::zordruck
