-- Request counts of the rate limits and budgets, per bucket (what is limited and whose requests
-- count together) and fixed time window. Kept here so that every server on the database counts
-- together and a restart forgets nothing.
create table auth.rate_limits (
    bucket text not null,
    window_end timestamptz not null,
    hits bigint not null,
    primary key (bucket, window_end)
);
create index rate_limits_window_end_idx on auth.rate_limits (window_end);

-- Counts one request against several buckets: a JSON array of {kind, bucket, window_seconds,
-- cost, max_hits}. Windows are aligned to the epoch, so a day's window is a UTC day. Buckets are
-- taken in order, so two requests never wait for each other's rows crosswise. When one would go
-- over its maximum, the error (SQLSTATE TV429, the message its kind) undoes the whole count.
create function auth.count_hits(hits jsonb) returns void language plpgsql as $$
declare
    h record;
    total bigint;
begin
    for h in select * from jsonb_to_recordset(hits)
                 as x(kind text, bucket text, window_seconds int, cost bigint, max_hits bigint)
             order by x.bucket loop
        insert into auth.rate_limits as r (bucket, window_end, hits)
        values (h.bucket,
                to_timestamp(((floor(extract(epoch from now()) / h.window_seconds) + 1) * h.window_seconds)::float8),
                h.cost)
        on conflict (bucket, window_end) do update set hits = r.hits + excluded.hits
        returning r.hits into total;
        if total > h.max_hits then
            raise exception using errcode = 'TV429', message = h.kind;
        end if;
    end loop;
end
$$;

-- The user metadata, or an error (SQLSTATE TV413) when its text is longer than max_bytes.
create function auth.capped_metadata(meta jsonb, max_bytes int) returns jsonb
language plpgsql immutable as $$
begin
    if octet_length(meta::text) > max_bytes then
        raise exception using errcode = 'TV413', message = 'user metadata too large';
    end if;
    return meta;
end
$$;

-- Sign-ins that were started and never finished are removed after a while.
create index flow_state_created_at_idx on auth.flow_state (created_at);
