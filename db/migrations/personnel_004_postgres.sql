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

-- PostgreSQL: the identity comes from the session settings pers.log_app,
-- pers.log_host and pers.log_user that the program sets on each of its
-- connections (otherwise the connection's application name, client
-- address and login).

-- Today's Solar Hijri date as yyyymmdd: the 33-year leap cycle of the
-- program's calendar routines (leap years at remainders 1, 5, 9, 13, 17,
-- 22, 26, 30), 1 Farvardin 1400 = 21 March 2021.
CREATE OR REPLACE FUNCTION pers_shamsi_leaps(n BIGINT) RETURNS BIGINT LANGUAGE sql IMMUTABLE AS $$
    SELECT 8 * FLOOR(n / 33.0)::BIGINT
        + (SELECT COUNT(*) FROM UNNEST(ARRAY[1, 5, 9, 13, 17, 22, 26, 30]) AS v WHERE v <= n - 33 * FLOOR(n / 33.0)::BIGINT)
$$;

CREATE OR REPLACE FUNCTION pers_shamsi_text(d DATE) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    a BIGINT := (d - DATE '0001-01-01') + 1 - 226894;
    y BIGINT := FLOOR(a / 365.24242424242425)::BIGINT;
    r BIGINT;
    m INTEGER;
    dd INTEGER;
BEGIN
    -- y is the number of whole years before the date; days before year y+1
    -- are y * 365 + leaps(y).
    WHILE a <= y * 365 + pers_shamsi_leaps(y) LOOP
        y := y - 1;
    END LOOP;
    WHILE a > (y + 1) * 365 + pers_shamsi_leaps(y + 1) LOOP
        y := y + 1;
    END LOOP;
    r := a - (y * 365 + pers_shamsi_leaps(y));
    IF r <= 186 THEN
        m := (r - 1) / 31 + 1;
        dd := r - (m - 1) * 31;
    ELSE
        m := (r - 187) / 30 + 7;
        dd := r - 186 - (m - 7) * 30;
    END IF;
    RETURN LPAD((y + 1)::TEXT, 4, '0') || LPAD(m::TEXT, 2, '0') || LPAD(dd::TEXT, 2, '0');
END
$$;

CREATE OR REPLACE FUNCTION pers_log_value(what TEXT) RETURNS TEXT LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF what = 'app' THEN
        RETURN COALESCE(NULLIF(current_setting('pers.log_app', true), ''), current_setting('application_name'), '');
    ELSIF what = 'host' THEN
        RETURN COALESCE(NULLIF(current_setting('pers.log_host', true), ''), HOST(inet_client_addr()), 'local');
    ELSIF what = 'user' THEN
        RETURN COALESCE(NULLIF(current_setting('pers.log_user', true), ''), session_user::TEXT);
    END IF;
    RETURN pers_shamsi_text(CURRENT_DATE) || ' ' || TO_CHAR(LOCALTIME, 'HH24:MI:SS');
END
$$;

CREATE OR REPLACE FUNCTION pers_log_ahkam() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    r ahkam%ROWTYPE;
BEGIN
    IF TG_OP = 'DELETE' THEN
        r := OLD;
    ELSE
        r := NEW;
    END IF;
    INSERT INTO _LOG_Ahkam (personelid, ahkamid, datestart, dateend, datesodoor, Depid, hokmdes, hokmtype, ispersonel, jobid, userid_name, log_status, log_AppName, log_datetime, log_hostname, log_username)
    VALUES (r.PersonelID, r.AhkamId, r.DateStart, r.DateEnd, r.DateSodoor, r.DepID, r.HokmDes, r.HokmType, r.IsPersonel, r.JobID, r.userid_name, TG_OP, pers_log_value('app'), pers_log_value('time'), pers_log_value('host'), pers_log_value('user'));
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION pers_log_mazayaahkam() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    r mazayaahkam%ROWTYPE;
BEGIN
    IF TG_OP = 'DELETE' THEN
        r := OLD;
    ELSE
        r := NEW;
    END IF;
    INSERT INTO _log_mazayaahkam (Ahkamid, MA_Pk, mazayaid, mazayariyal, log_status, log_appName, log_datetime, log_hostname, log_username)
    VALUES (r.AhkamId, r.id, r.MazayaId, r.RiyalMazaya, TG_OP, pers_log_value('app'), pers_log_value('time'), pers_log_value('host'), pers_log_value('user'));
    RETURN NULL;
END
$$;

CREATE TRIGGER trg_Ahkam_log AFTER INSERT OR UPDATE OR DELETE ON Ahkam FOR EACH ROW EXECUTE FUNCTION pers_log_ahkam();

CREATE TRIGGER trg_MazayaAhkam_log AFTER INSERT OR UPDATE OR DELETE ON MazayaAhkam FOR EACH ROW EXECUTE FUNCTION pers_log_mazayaahkam();

CREATE OR REPLACE FUNCTION pers_log_refuse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'the decree log cannot be changed' USING ERRCODE = 'insufficient_privilege';
END
$$;

CREATE OR REPLACE FUNCTION pers_log_ahkam_renumber() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.A_pk IS DISTINCT FROM OLD.A_pk
        OR NEW.ahkamid IS DISTINCT FROM OLD.ahkamid
        OR NEW.datestart IS DISTINCT FROM OLD.datestart
        OR NEW.dateend IS DISTINCT FROM OLD.dateend
        OR NEW.datesodoor IS DISTINCT FROM OLD.datesodoor
        OR NEW.Depid IS DISTINCT FROM OLD.Depid
        OR NEW.hokmdes IS DISTINCT FROM OLD.hokmdes
        OR NEW.hokmtype IS DISTINCT FROM OLD.hokmtype
        OR NEW.ispersonel IS DISTINCT FROM OLD.ispersonel
        OR NEW.jobid IS DISTINCT FROM OLD.jobid
        OR NEW.userid_name IS DISTINCT FROM OLD.userid_name
        OR NEW.log_status IS DISTINCT FROM OLD.log_status
        OR NEW.log_AppName IS DISTINCT FROM OLD.log_AppName
        OR NEW.log_datetime IS DISTINCT FROM OLD.log_datetime
        OR NEW.log_hostname IS DISTINCT FROM OLD.log_hostname
        OR NEW.log_username IS DISTINCT FROM OLD.log_username THEN
        RAISE EXCEPTION 'the decree log cannot be changed' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END
$$;

CREATE TRIGGER trg_LOG_Ahkam_update BEFORE UPDATE ON _LOG_Ahkam FOR EACH ROW EXECUTE FUNCTION pers_log_ahkam_renumber();

CREATE TRIGGER trg_LOG_Ahkam_delete BEFORE DELETE ON _LOG_Ahkam FOR EACH ROW EXECUTE FUNCTION pers_log_refuse();

CREATE TRIGGER trg_log_mazayaahkam_append_only BEFORE UPDATE OR DELETE ON _log_mazayaahkam FOR EACH ROW EXECUTE FUNCTION pers_log_refuse();

CREATE TRIGGER trg_LOG_Ahkam_no_truncate BEFORE TRUNCATE ON _LOG_Ahkam FOR EACH STATEMENT EXECUTE FUNCTION pers_log_refuse();

CREATE TRIGGER trg_log_mazayaahkam_no_truncate BEFORE TRUNCATE ON _log_mazayaahkam FOR EACH STATEMENT EXECUTE FUNCTION pers_log_refuse();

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
