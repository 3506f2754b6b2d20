-- The change log of decrees and their pay items, written by the database
-- itself: every insert, update and delete of a decree (Ahkam) or of one of
-- its pay items (MazayaAhkam) adds one row to _LOG_Ahkam or _log_mazayaahkam
-- with the kind of change ('INSERT', 'UPDATE' with the values after it,
-- 'DELETE' with the values before it), the application, the time (Solar
-- Hijri yyyymmdd hh:mm:ss), the workstation and the user of the connection.
-- The log is append-only: the database refuses to change or remove its
-- rows. One change is allowed: a personnel number changed by the code
-- change screen follows the employee into the log (nothing else of the row
-- may change with it).

-- SQLite: the identity comes from the function pers_log(), registered by the
-- program on each of its connections.

CREATE TRIGGER trg_Ahkam_log_insert AFTER INSERT ON Ahkam
BEGIN
    INSERT INTO _LOG_Ahkam (personelid, ahkamid, datestart, dateend, datesodoor, Depid, hokmdes, hokmtype, ispersonel, jobid, userid_name, log_status, log_AppName, log_datetime, log_hostname, log_username)
    VALUES (NEW.PersonelID, NEW.AhkamId, NEW.DateStart, NEW.DateEnd, NEW.DateSodoor, NEW.DepID, NEW.HokmDes, NEW.HokmType, NEW.IsPersonel, NEW.JobID, NEW.userid_name, 'INSERT', pers_log('app'), pers_log('time'), pers_log('host'), pers_log('user'));
END;

CREATE TRIGGER trg_MazayaAhkam_log_insert AFTER INSERT ON MazayaAhkam
BEGIN
    INSERT INTO _log_mazayaahkam (Ahkamid, MA_Pk, mazayaid, mazayariyal, log_status, log_appName, log_datetime, log_hostname, log_username)
    VALUES (NEW.AhkamId, NEW.id, NEW.MazayaId, NEW.RiyalMazaya, 'INSERT', pers_log('app'), pers_log('time'), pers_log('host'), pers_log('user'));
END;

CREATE TRIGGER trg_Ahkam_log_update AFTER UPDATE ON Ahkam
BEGIN
    INSERT INTO _LOG_Ahkam (personelid, ahkamid, datestart, dateend, datesodoor, Depid, hokmdes, hokmtype, ispersonel, jobid, userid_name, log_status, log_AppName, log_datetime, log_hostname, log_username)
    VALUES (NEW.PersonelID, NEW.AhkamId, NEW.DateStart, NEW.DateEnd, NEW.DateSodoor, NEW.DepID, NEW.HokmDes, NEW.HokmType, NEW.IsPersonel, NEW.JobID, NEW.userid_name, 'UPDATE', pers_log('app'), pers_log('time'), pers_log('host'), pers_log('user'));
END;

CREATE TRIGGER trg_MazayaAhkam_log_update AFTER UPDATE ON MazayaAhkam
BEGIN
    INSERT INTO _log_mazayaahkam (Ahkamid, MA_Pk, mazayaid, mazayariyal, log_status, log_appName, log_datetime, log_hostname, log_username)
    VALUES (NEW.AhkamId, NEW.id, NEW.MazayaId, NEW.RiyalMazaya, 'UPDATE', pers_log('app'), pers_log('time'), pers_log('host'), pers_log('user'));
END;

CREATE TRIGGER trg_Ahkam_log_delete AFTER DELETE ON Ahkam
BEGIN
    INSERT INTO _LOG_Ahkam (personelid, ahkamid, datestart, dateend, datesodoor, Depid, hokmdes, hokmtype, ispersonel, jobid, userid_name, log_status, log_AppName, log_datetime, log_hostname, log_username)
    VALUES (OLD.PersonelID, OLD.AhkamId, OLD.DateStart, OLD.DateEnd, OLD.DateSodoor, OLD.DepID, OLD.HokmDes, OLD.HokmType, OLD.IsPersonel, OLD.JobID, OLD.userid_name, 'DELETE', pers_log('app'), pers_log('time'), pers_log('host'), pers_log('user'));
END;

CREATE TRIGGER trg_MazayaAhkam_log_delete AFTER DELETE ON MazayaAhkam
BEGIN
    INSERT INTO _log_mazayaahkam (Ahkamid, MA_Pk, mazayaid, mazayariyal, log_status, log_appName, log_datetime, log_hostname, log_username)
    VALUES (OLD.AhkamId, OLD.id, OLD.MazayaId, OLD.RiyalMazaya, 'DELETE', pers_log('app'), pers_log('time'), pers_log('host'), pers_log('user'));
END;

CREATE TRIGGER trg_LOG_Ahkam_no_update BEFORE UPDATE ON _LOG_Ahkam
WHEN NEW.A_pk IS NOT OLD.A_pk OR NEW.ahkamid IS NOT OLD.ahkamid OR NEW.datestart IS NOT OLD.datestart OR NEW.dateend IS NOT OLD.dateend OR NEW.datesodoor IS NOT OLD.datesodoor OR NEW.Depid IS NOT OLD.Depid OR NEW.hokmdes IS NOT OLD.hokmdes OR NEW.hokmtype IS NOT OLD.hokmtype OR NEW.ispersonel IS NOT OLD.ispersonel OR NEW.jobid IS NOT OLD.jobid OR NEW.userid_name IS NOT OLD.userid_name OR NEW.log_status IS NOT OLD.log_status OR NEW.log_AppName IS NOT OLD.log_AppName OR NEW.log_datetime IS NOT OLD.log_datetime OR NEW.log_hostname IS NOT OLD.log_hostname OR NEW.log_username IS NOT OLD.log_username
BEGIN
    SELECT RAISE(ABORT, 'the decree log cannot be changed');
END;

CREATE TRIGGER trg_LOG_Ahkam_no_delete BEFORE DELETE ON _LOG_Ahkam
BEGIN
    SELECT RAISE(ABORT, 'the decree log cannot be changed');
END;

CREATE TRIGGER trg_log_mazayaahkam_no_update BEFORE UPDATE ON _log_mazayaahkam
BEGIN
    SELECT RAISE(ABORT, 'the decree log cannot be changed');
END;

CREATE TRIGGER trg_log_mazayaahkam_no_delete BEFORE DELETE ON _log_mazayaahkam
BEGIN
    SELECT RAISE(ABORT, 'the decree log cannot be changed');
END;

-- Group decree batches: one row per run of the yearly (or any group) raise;
-- the decrees of a batch carry its id, so that the batch can be withdrawn
-- as a whole. TotalBefore is the pay of the decrees the batch followed,
-- TotalAfter that of the new decrees; Withdrawn 1 once taken back.
CREATE TABLE HokmBatch (
    BatchId {IDENTITY},
    DateStart VARCHAR(8) NOT NULL,
    HokmType INTEGER NOT NULL DEFAULT 0,
    SectionID INTEGER NOT NULL DEFAULT 0,
    HokmDes VARCHAR(1000) NOT NULL DEFAULT '',
    Stamp VARCHAR(200) NOT NULL DEFAULT '',
    DecreeCount INTEGER NOT NULL DEFAULT 0,
    TotalBefore BIGINT NOT NULL DEFAULT 0,
    TotalAfter BIGINT NOT NULL DEFAULT 0,
    FirstNo VARCHAR(30) NOT NULL DEFAULT '',
    LastNo VARCHAR(30) NOT NULL DEFAULT '',
    Withdrawn SMALLINT NOT NULL DEFAULT 0
);

ALTER TABLE Ahkam ADD COLUMN BatchId INTEGER NULL;

-- By batch, then employee: withdrawing a batch looks up each employee's
-- decree of the batch.
CREATE INDEX ix_Ahkam_Batch ON Ahkam (BatchId, PersonelID);
