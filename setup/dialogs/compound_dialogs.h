#pragma once
// The dialogs of two keywords made of several values: FAX_LOG (the kind of
// fax log, its path and its title) and BBS_SUBST (per mailer task the BBS
// line its callers are handed to). Enter stores and marks; Esc leaves the
// keyword as it was.
namespace qv::setup {

void RunFaxLogDialog();
void RunBbsSubstDialog();

} // namespace qv::setup
